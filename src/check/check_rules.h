#pragma once
// The thresholds of the check an inspector may set (the [検査] section of the
// settings file), with the defaults an acceptance check of 地籍調査 uses.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check/finding.h"

namespace velmaran::check {

struct CheckRules {
  // The 平均二乗誤差 of each 精度区分 (0 none, 1 甲一 to 6 乙三), in
  // thousandths of a metre: two differently named points closer than this,
  // or a vertex this close to a neighbour's edge, are one place.
  int32_t nearPointMilli[7] = {20, 20, 70, 150, 250, 500, 1000};
  int32_t shortEdgeMilli = 10;         // edges shorter than 1 cm
  int64_t gapInfoMicro = 100'000'000;  // holes larger than 100 ㎡ may be excluded land
  // Items whose findings get another severity: (code, severity).
  std::vector<std::pair<std::string, Severity>> severities;

  int32_t NearPointMilli(int32_t precisionClass) const {
    return precisionClass >= 0 && precisionClass <= 6 ? nearPointMilli[precisionClass] : nearPointMilli[0];
  }
};

}  // namespace velmaran::check
