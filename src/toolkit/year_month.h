#pragma once
// Year-month dates packed into a small integer: the date's number YYYYMM
// minus 190000 (1900-01 is 1, 2003-04 is 10304); 0 means no date.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmaran::toolkit {

// The code of a date field. Blanks and control characters around the text
// are removed and full-width digits read as digits; then its length in bytes
// says what it holds: YYYY (month 00), YYYYM, YYYYMM, YYYYMMD or YYYYMMDD
// (the day dropped). An empty text, a text that is not an integer (such as
// "H15.04") and any other length give 0.
int32_t EncodeYearMonth(std::string_view text);

// The date number YYYYMM of a code in plain decimal; the empty text for 0.
std::string DecodeYearMonth(int32_t code);

}  // namespace velmaran::toolkit
