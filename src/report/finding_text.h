#pragma once
// Texts of findings made safe for the places reports put them. The texts come
// from input files as code page 932 bytes and may be damaged: a lead byte
// without its trail byte, bytes that are no character, control bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/finding.h"

namespace velmaran::report {

// The code page 932 text with every byte that is no printable character
// replaced by "〓", the mark Japanese text uses for a character that cannot
// be shown; so is a double-byte character the code page leaves unassigned (a
// lead byte whose trail byte cannot follow it is one such byte, and the next
// byte is read on its own). Tab, CR and LF are kept when keepLineBreaks is
// set and become blanks otherwise. The result holds only whole, assigned
// characters, so a reader can never join its last byte with a quote or comma
// written after it, nor fail to convert it.
std::string CleanCp932(std::string_view cp932, bool keepLineBreaks);

// The longest front of a text made by CleanCp932 that fits maxBytes bytes
// without cutting a double-byte character in two.
std::string_view CutToBytes(std::string_view cleanCp932, size_t maxBytes);

// The text for a terminal: every control byte, and every byte that is no
// character, written as "\xHH", so that no escape sequence from the input
// reaches the terminal.
std::string TerminalText(std::string_view cp932);

// A coordinate of thousandths as metres with three decimals ("-35130.149").
void AppendMetres(std::string& out, int64_t milli);

// Index of a severity in the tables of counts: エラー 0, 警告 1, 情報 2.
constexpr size_t SeverityIndex(check::Severity severity) { return static_cast<size_t>(severity); }
inline constexpr check::Severity kSeverities[] = {check::Severity::Error, check::Severity::Warning,
                                                  check::Severity::Info};

// "エラー", "警告", "情報" in code page 932.
std::string SeverityNameCp932(check::Severity severity);

// "error", "warning", "info": the names scripts match on.
std::string_view SeverityKey(check::Severity severity);

// The code page 932 names of every item and severity, converted once for a
// report's many rows.
class ItemNames {
 public:
  ItemNames();
  // Empty for a code the item table does not know.
  std::string_view OfItem(std::string_view code) const;
  std::string_view OfSeverity(check::Severity severity) const { return severities_[SeverityIndex(severity)]; }

 private:
  std::vector<std::pair<std::string_view, std::string>> items_;
  std::string severities_[3];
};

}  // namespace velmaran::report
