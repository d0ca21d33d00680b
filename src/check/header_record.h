#pragma once
// The fields of the district header a delivery cannot do without: the
// municipality, the plane coordinate zone every layer is placed in, the
// geodetic datum and the year and month the data was made in.
#include <cstdint>
#include <string_view>
#include <vector>

#include "check/finding.h"

namespace velmaran::check {

struct HeaderFields {
  std::string_view municipality;  // 市区町村コード
  std::string_view zone;          // 座標系
  std::string_view datum;         // 測地成果
  std::string_view created;       // 作成年月
};

struct HeaderFault {
  Severity severity;
  std::string_view utf8Column;
  std::string_view utf8Template;  // "{}" for the column, then "{}" for the field unless it is empty
  std::string_view field;
};

// A 市区町村コード of five or six digits; a 座標系 of 1 to 19 (0, a local
// system, is a warning: the layers then have no place on the earth); a
// 測地成果 of 1 or 2; a 作成年月 that is a year and month.
std::vector<HeaderFault> JudgeHeaderFields(const HeaderFields& fields);

}  // namespace velmaran::check
