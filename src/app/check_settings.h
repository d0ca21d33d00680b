#pragma once
// The [検査] section of the settings file: the thresholds of the integrity
// check and the severity of any item, as an inspector sets them. A value that
// is not one is a warning that names the key and the default used instead.
#include <string>
#include <vector>

#include "app/ini_file.h"
#include "check/check_rules.h"
#include "toolkit/user_text.h"

namespace velmaran::app {

// The section's name and its keys (UTF-8), as README.ja.md documents them.
inline constexpr const char* kCheckSection = "検査";
inline constexpr const char* kNearPointKeys[7] = {"近接距離_精度区分なし", "近接距離_甲一", "近接距離_甲二",
                                                  "近接距離_甲三",         "近接距離_乙一", "近接距離_乙二",
                                                  "近接距離_乙三"};
inline constexpr const char* kShortEdgeKey = "短い辺";
inline constexpr const char* kGapInfoKey = "隙間を情報とする面積";
inline constexpr const char* kSeverityKeyPrefix = "重要度_";  // followed by an item code

// Reads the section; a missing key keeps its default. Warnings are code page 932.
check::CheckRules ReadCheckRules(const IniFile& ini, std::vector<toolkit::UserText>& warnings);

}  // namespace velmaran::app
