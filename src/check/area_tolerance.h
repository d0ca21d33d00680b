#pragma once
// How a parcel's registered 地積 is judged against the area of its figure.
// A figure surveyed by a numeric method (数値法 and its kin) gives the area
// exactly, so the 地積 must be the area cut as land registration cuts it. A
// figure digitised from a drawn map (図解法 and its kin) carries the error of
// the drawing, so the law allows the 地積測定の公差 of the parcel's 精度区分
// (国土調査法施行令 別表第四).
#include <cstdint>
#include <optional>
#include <span>

#include "check/finding.h"
#include "check/value_text.h"

namespace velmaran::check {

// 図解法・数値法区分 1 (図解法), 4 (正射写真図法) and 5 (図解法（航測併用法I）).
bool IsGraphicalMethod(int32_t mappingMethod);

// The 地積測定の公差 in millionths of a square metre (cut) for an area in
// millionths: (a + b·F^¼)·√F ㎡, F the area in ㎡, with (a, b) of 甲一 to
// 乙三 (精度区分 1 to 6); nullopt for any other class.
std::optional<Wide> AreaToleranceMicro(int32_t precisionClass, Wide areaMicro);

struct AreaFacts {
  int32_t mappingMethod = 0;
  int32_t precisionClass = 0;
  Wide registeredMicro = 0;  // the 地積
  bool registeredExact = true;
  Wide computedMicro = 0;  // the figure's area cut as registration cuts it
  Wide figureMicro = 0;    // the figure's area, not cut: the F of the tolerance
};

struct AreaVerdict {
  bool report = false;
  Severity severity = Severity::Error;
  std::optional<Wide> toleranceMicro;  // when the tolerance applied
  bool toleranceUnknown = false;       // graphical, but the class gives no tolerance
};

// Nothing when the 地積 is the area cut; otherwise, for a numeric (or
// unnamed) method an error; for a graphical one an error beyond the
// tolerance and for knowing within it, a warning when the 精度区分 names no
// tolerance.
AreaVerdict JudgeArea(const AreaFacts& facts);

// One difference between a 地積 and its computed area, kept to see whether
// most of a district's differences are one and the same.
struct AreaDifference {
  Wide micro = 0;  // 地積 minus the computed area
  bool hundredths = false;
};

struct AreaPattern {
  AreaDifference difference;
  size_t sharing = 0;
  size_t of = 0;
  bool roundedInsteadOfCut = false;  // one step of the cut above the area
};

// The difference more than half of at least `minimum` differences share;
// nullopt when there is none.
std::optional<AreaPattern> CommonAreaDifference(std::span<const AreaDifference> differences,
                                                size_t minimum = 3);

}  // namespace velmaran::check
