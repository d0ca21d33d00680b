#include "report/finding_text.h"

#include <algorithm>

#include "check/check_items.h"
#include "toolkit/cp932.h"
#include "toolkit/number_format.h"
#include "toolkit/text_width.h"

namespace velmaran::report {
namespace {

enum class Piece { Printable, Control, Invalid };

struct Cp932Char {
  size_t length;
  Piece piece;
};

constexpr bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The character at the front of a text that is not empty. A lead byte whose
// next byte is no trail byte is one invalid byte; the next byte is looked at
// again on its own, so a quote or line end after it is never swallowed.
Cp932Char FrontChar(std::string_view text) {
  const auto byte = static_cast<unsigned char>(text[0]);
  if (byte < 0x20 || byte == 0x7F) return {1, Piece::Control};
  if (byte < 0x7F || (byte >= 0xA1 && byte <= 0xDF)) return {1, Piece::Printable};
  if (toolkit::IsCp932LeadByte(byte) && text.size() >= 2 &&
      IsTrailByte(static_cast<unsigned char>(text[1]))) {
    return {2, Piece::Printable};
  }
  return {1, Piece::Invalid};
}

constexpr std::string_view kGeta = "\x81\xAC";  // 〓

}  // namespace

std::string CleanCp932(std::string_view cp932, bool keepLineBreaks) {
  // Codes, names and numbers are mostly plain ASCII and need nothing.
  if (std::all_of(cp932.begin(), cp932.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    return std::string(cp932);
  }
  // Most texts convert whole; only the others need each double-byte character
  // tried on its own, for the pairs that the code page leaves unassigned.
  const bool allAssigned = toolkit::TryCp932ToUtf8(cp932).has_value();
  std::string out;
  out.reserve(cp932.size());
  while (!cp932.empty()) {
    Cp932Char front = FrontChar(cp932);
    if (front.piece == Piece::Printable && front.length == 2 && !allAssigned &&
        !toolkit::TryCp932ToUtf8(cp932.substr(0, 2))) {
      front.piece = Piece::Invalid;
    }
    const char byte = cp932[0];
    if (front.piece == Piece::Printable) {
      out.append(cp932.substr(0, front.length));
    } else if (front.piece == Piece::Control && (byte == '\t' || byte == '\r' || byte == '\n')) {
      out.push_back(keepLineBreaks ? byte : ' ');
    } else {
      out.append(kGeta);
    }
    cp932.remove_prefix(front.length);
  }
  return out;
}

std::string_view CutToBytes(std::string_view cleanCp932, size_t maxBytes) {
  size_t end = 0;
  while (end < cleanCp932.size()) {
    const size_t length = FrontChar(cleanCp932.substr(end)).length;
    if (end + length > maxBytes) break;
    end += length;
  }
  return cleanCp932.substr(0, end);
}

std::string TerminalText(std::string_view cp932) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(cp932.size());
  while (!cp932.empty()) {
    const Cp932Char front = FrontChar(cp932);
    if (front.piece == Piece::Printable) {
      out.append(cp932.substr(0, front.length));
    } else {
      const auto byte = static_cast<unsigned char>(cp932[0]);
      out.append("\\x").push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
    cp932.remove_prefix(front.length);
  }
  return out;
}

void AppendMetres(std::string& out, int64_t milli) { toolkit::AppendMilli(out, milli, 0); }

ItemNames::ItemNames() {
  for (const check::CheckItem& item : check::kCheckItems)
    items_.emplace_back(item.code, toolkit::Sjis(item.utf8Name));
  for (check::Severity severity : kSeverities)
    severities_[SeverityIndex(severity)] = SeverityNameCp932(severity);
}

std::string_view ItemNames::OfItem(std::string_view code) const {
  for (const auto& [itemCode, name] : items_) {
    if (itemCode == code) return name;
  }
  return {};
}

std::string SeverityNameCp932(check::Severity severity) {
  return toolkit::Sjis(check::SeverityName(severity));
}

std::string_view SeverityKey(check::Severity severity) {
  switch (severity) {
    case check::Severity::Error: return "error";
    case check::Severity::Warning: return "warning";
    case check::Severity::Info: return "info";
  }
  return "";
}

}  // namespace velmaran::report
