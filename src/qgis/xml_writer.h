#pragma once
// A small writer of indented XML in UTF-8. Every text and attribute value
// passes through XmlText, so no value, whatever its bytes, can break the
// document: markup characters are escaped and what XML 1.0 cannot hold is
// replaced.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velmaran::qgis {

struct XmlAttribute {
  std::string_view name;  // an XML name, written as given
  std::string_view value;
};

// A number as QGIS writes it into attributes and texts: the shortest decimal
// that reads back to the same double, "." as decimal point, never an
// exponent. std::logic_error for infinities and NaN.
std::string XmlNumber(double value);

// The value as XML character data: &, < and > escaped; tab, line feed and
// carriage return as character references (so that attribute values keep
// them); every other control byte, U+FFFE, U+FFFF and every byte that is not
// part of valid UTF-8 become U+FFFD.
std::string XmlText(std::string_view utf8);

// XmlText with " escaped too, for a value between double quotes.
std::string XmlAttributeText(std::string_view utf8);

class XmlWriter {
 public:
  // A line written as given before the root element, such as a DOCTYPE.
  void Prologue(std::string_view line);

  // <name attributes...> on a line of its own; Close ends it.
  void Open(std::string_view name, std::initializer_list<XmlAttribute> attributes = {});
  void Close();

  // <name attributes.../>
  void Empty(std::string_view name, std::initializer_list<XmlAttribute> attributes = {});
  // <name attributes...>text</name> on one line.
  void Element(std::string_view name, std::string_view text,
               std::initializer_list<XmlAttribute> attributes = {});

  // The document; std::logic_error while an element is still open.
  std::string Finish();

 private:
  void StartTag(std::string_view name, std::initializer_list<XmlAttribute> attributes);

  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace velmaran::qgis
