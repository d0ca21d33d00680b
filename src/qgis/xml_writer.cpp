/*
 * Escapes text for XML and writes an indented document into one string. Every text and attribute
 * value goes through Escaped, which walks the input one byte or one UTF-8 sequence at a time and
 * puts U+FFFD in place of what XML 1.0 cannot hold, so it never fails. XmlWriter keeps the names
 * of its open elements on a stack: Open pushes, Close pops, and the stack depth sets two spaces of
 * indent a level. Prologue works only while no element is open, and Finish only once every Open
 * has its Close.
 */
#include "qgis/xml_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace velmaran::qgis {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at the front of text, 0 when it is
// not one (overlong forms, surrogates and values past U+10FFFF included).
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // The allowed range of the second byte, which the lead bytes E0, ED, F0 and F4 narrow.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 80 80 would encode a value that fits in two bytes; requiring A0 or more rejects that
    // overlong form.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // C0, C1, F5 to FF and lone continuation bytes 80 to BF start no sequence.
    return 0;
  }
  // A sequence cut off by the end of the text gives 0, so each of its remaining bytes is replaced
  // on its own.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool IsNonCharacter(std::string_view sequence) {
  return sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF";  // U+FFFE, U+FFFF
}

std::string Escaped(std::string_view utf8, bool quoted) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    switch (c) {
      case '&':
        out += "&amp;";
        ++i;
        continue;
      case '<':
        out += "&lt;";
        ++i;
        continue;
      case '>':
        out += "&gt;";
        ++i;
        continue;
      case '"':
        out += quoted ? "&quot;" : "\"";
        ++i;
        continue;
      case '\t':
        out += "&#9;";
        ++i;
        continue;
      case '\n':
        out += "&#10;";
        ++i;
        continue;
      case '\r':
        out += "&#13;";
        ++i;
        continue;
      default: break;
    }
    // Control bytes are caught before the UTF-8 check because each one alone is valid UTF-8.
    if (c < 0x20 || c == 0x7F) {
      out += kReplacement;
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(utf8.substr(i));
    // Only one byte is replaced and scanning resumes at the next, so "\xC3(" gives U+FFFD followed
    // by "(".
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    const std::string_view sequence = utf8.substr(i, length);
    if (IsNonCharacter(sequence)) {
      out += kReplacement;
    } else {
      out += sequence;
    }
    i += length;
  }
  return out;
}

}  // namespace

// 400 bytes hold even the smallest subnormal in fixed form, which needs over 320 digits after the
// point.
std::string XmlNumber(double value) {
  if (!std::isfinite(value)) throw std::logic_error("XML number that is not finite");
  // Without this, -0 would be written as "-0".
  if (value == 0) return "0";  // also -0
  char text[400];              // the longest fixed form of a double fits
  // With no precision given, to_chars writes the shortest digits that read back exactly, so 0.1
  // gives "0.1" and 1e21 gives twenty-two digits.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

std::string XmlText(std::string_view utf8) { return Escaped(utf8, false); }

std::string XmlAttributeText(std::string_view utf8) { return Escaped(utf8, true); }

void XmlWriter::Prologue(std::string_view line) {
  if (!open_.empty()) throw std::logic_error("XML prologue inside an element");
  out_ += line;
  out_ += '\n';
}

void XmlWriter::StartTag(std::string_view name, std::initializer_list<XmlAttribute> attributes) {
  // Indent by the number of elements already open, two spaces each.
  out_.append(2 * open_.size(), ' ');
  out_ += '<';
  out_ += name;
  for (const XmlAttribute& attribute : attributes) {
    out_ += ' ';
    // Attribute names are written as given; only the values are escaped.
    out_ += attribute.name;
    out_ += "=\"";
    out_ += XmlAttributeText(attribute.value);
    out_ += '"';
  }
}

void XmlWriter::Open(std::string_view name, std::initializer_list<XmlAttribute> attributes) {
  StartTag(name, attributes);
  out_ += ">\n";
  open_.emplace_back(name);
}

void XmlWriter::Close() {
  if (open_.empty()) throw std::logic_error("XML element closed twice");
  // The indent is computed after the pop, so the closing tag lines up with its opening tag.
  const std::string name = std::move(open_.back());
  open_.pop_back();
  out_.append(2 * open_.size(), ' ');
  out_ += "</" + name + ">\n";
}

void XmlWriter::Empty(std::string_view name, std::initializer_list<XmlAttribute> attributes) {
  StartTag(name, attributes);
  out_ += "/>\n";
}

void XmlWriter::Element(std::string_view name, std::string_view text,
                        std::initializer_list<XmlAttribute> attributes) {
  StartTag(name, attributes);
  out_ += '>';
  out_ += XmlText(text);
  out_ += "</";
  out_ += name;
  out_ += ">\n";
}

std::string XmlWriter::Finish() {
  if (!open_.empty()) throw std::logic_error("XML element left open: " + open_.back());
  // The buffer is moved out rather than copied.
  return std::move(out_);
}

}  // namespace velmaran::qgis
