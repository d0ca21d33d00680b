#pragma once
// What a parcel's 筆状態 says about its figure.
#include <cstdint>

namespace velmaran::check {

constexpr int32_t kStateParcel = 1;  // 筆: a parcel on the ground, with a figure and a 地積

// 現地確認不能 (2), 減失 (7) and 不存在 (8): a parcel of the register that has
// no land to survey, and so by nature no figure.
constexpr bool HasNoLandByState(int32_t parcelState) {
  return parcelState == 2 || parcelState == 7 || parcelState == 8;
}

}  // namespace velmaran::check
