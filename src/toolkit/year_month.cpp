#include "toolkit/year_month.h"

#include <optional>

#include "toolkit/fields.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"
#include "toolkit/text_width.h"

namespace velmaran::toolkit {
namespace {

constexpr int32_t kCodeBase = 190000;

// FieldToInt answers with its default for a text it cannot read; a second
// default tells a reading that happens to equal the first from no reading.
std::optional<int32_t> ReadInteger(std::string_view text) {
  const int32_t value = FieldToInt(text, 0);
  if (value == 0 && FieldToInt(text, 1) == 1) return std::nullopt;
  return value;
}

}  // namespace

int32_t EncodeYearMonth(std::string_view text) {
  const std::string digits = ToHalfWidth(TrimControls(text));
  if (digits.empty()) return 0;
  const std::optional<int32_t> n = ReadInteger(digits);
  if (!n) return 0;
  // The length bounds the value (at most eight characters), so none of these overflow.
  switch (digits.size()) {
    case 4: return *n * 100 - kCodeBase;
    case 5: return *n * 10 - kCodeBase;
    case 6: return *n - kCodeBase;
    case 7: return *n / 10 - kCodeBase;
    case 8: return *n / 100 - kCodeBase;
    default: return 0;
  }
}

std::string DecodeYearMonth(int32_t code) {
  std::string text;
  if (code != 0) AppendInt(text, static_cast<int64_t>(code) + kCodeBase);
  return text;
}

}  // namespace velmaran::toolkit
