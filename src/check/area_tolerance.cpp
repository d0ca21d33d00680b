/*
 * Judges a parcel's registered area against the area computed from its figure, and finds whether
 * most of a district's area differences are one shared value. Areas are whole millionths of a
 * square metre. The tolerance applies only to graphical mapping methods.
 */
#include "check/area_tolerance.h"

#include <cmath>

namespace velmaran::check {
namespace {

struct ToleranceFactors {
  double a;
  double b;
};

// 甲一, 甲二, 甲三, 乙一, 乙二, 乙三.
constexpr ToleranceFactors kFactors[6] = {{0.025, 0.003}, {0.05, 0.01}, {0.10, 0.02},
                                          {0.10, 0.04},   {0.25, 0.07}, {0.50, 0.14}};

Wide Magnitude(Wide value) { return value < 0 ? -value : value; }

}  // namespace

bool IsGraphicalMethod(int32_t mappingMethod) {
  return mappingMethod == 1 || mappingMethod == 4 || mappingMethod == 5;
}

std::optional<Wide> AreaToleranceMicro(int32_t precisionClass, Wide areaMicro) {
  if (precisionClass < 1 || precisionClass > 6) return std::nullopt;
  const ToleranceFactors& factors = kFactors[precisionClass - 1];
  // Taking the magnitude gives a negative area the same tolerance as a positive one.
  const double squareMetres = static_cast<double>(Magnitude(areaMicro)) / 1e6;
  // For 甲一 (a 0.025, b 0.003) and F = 100 ㎡: (0.025 + 0.003·3.1623)·10 = 0.34487 ㎡, floored to
  // 344868 millionths.
  const double tolerance =
      (factors.a + factors.b * std::sqrt(std::sqrt(squareMetres))) * std::sqrt(squareMetres);
  return static_cast<Wide>(std::floor(tolerance * 1e6));
}

AreaVerdict JudgeArea(const AreaFacts& facts) {
  AreaVerdict verdict;
  const Wide difference = Magnitude(facts.registeredMicro - facts.computedMicro);
  // Only a zero difference on an exact 地積 passes silently; a 地積 that is not exact is reported even
  // when the difference is zero.
  if (difference == 0 && facts.registeredExact) return verdict;
  verdict.report = true;
  if (!IsGraphicalMethod(facts.mappingMethod)) return verdict;  // an error, as numeric
  verdict.toleranceMicro = AreaToleranceMicro(facts.precisionClass, facts.figureMicro);
  if (!verdict.toleranceMicro) {
    verdict.toleranceUnknown = true;
    verdict.severity = Severity::Warning;
  } else {
    verdict.severity = difference > *verdict.toleranceMicro ? Severity::Error : Severity::Info;
  }
  return verdict;
}

std::optional<AreaPattern> CommonAreaDifference(std::span<const AreaDifference> differences, size_t minimum) {
  if (differences.size() < minimum || differences.empty()) return std::nullopt;
  const auto same = [](const AreaDifference& a, const AreaDifference& b) {
    return a.micro == b.micro && a.hundredths == b.hundredths;
  };
  // The majority vote: the only candidate that can hold more than half.
  AreaDifference candidate;
  size_t lead = 0;
  for (const AreaDifference& each : differences) {
    if (lead == 0) {
      candidate = each;
      lead = 1;
    } else if (same(each, candidate)) {
      ++lead;
    } else {
      --lead;
    }
  }
  size_t sharing = 0;
  for (const AreaDifference& each : differences) sharing += same(each, candidate);
  if (2 * sharing <= differences.size()) return std::nullopt;
  AreaPattern pattern;
  pattern.difference = candidate;
  pattern.sharing = sharing;
  pattern.of = differences.size();
  // One step of the cut is 10,000 millionths (0.01 ㎡) for hundredths and 1,000,000 otherwise.
  pattern.roundedInsteadOfCut = candidate.micro == (candidate.hundredths ? 10'000 : 1'000'000);
  return pattern;
}

}  // namespace velmaran::check
