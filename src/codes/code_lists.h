#pragma once
// The code-to-label lookups of the exchange format's coded attributes. Each
// returns the code page 932 label of a code, or the empty text for a code
// that has none (gaps, negative codes, codes past the end of the list). The
// returned reference stays valid for the life of the process.
#include <cstdint>
#include <string>

namespace velmaran::codes {

const std::string& BoundaryPointKind(int32_t code);    // 筆界点区分
const std::string& MarkerKind(int32_t code);           // 標識区分
const std::string& MarkerMaterial(int32_t code);       // 材質区分
const std::string& SurveyMethod(int32_t code);         // 測定方式 of boundary points
const std::string& AcquisitionMethod(int32_t code);    // 数値取得方法
const std::string& PrecisionClass(int32_t code);       // 精度区分
const std::string& MappingMethod(int32_t code);        // 図解法・数値法区分
const std::string& ParcelState(int32_t code);          // 筆状態
const std::string& LandCategory(int32_t code);         // 地目
const std::string& LandUse(int32_t code);              // 土地利用種目
const std::string& OwnershipForm(int32_t code);        // 土地所有形態
const std::string& ControlPointKind(int32_t code);     // 図根点種別
const std::string& ControlPointGrade(int32_t code);    // 等級又は次数
const std::string& ControlSurveyMethod(int32_t code);  // 測定方式 of control points
const std::string& MapSource(int32_t code);            // 実施区分

}  // namespace velmaran::codes
