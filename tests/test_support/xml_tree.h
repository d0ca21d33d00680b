#pragma once
// A strict reader of the XML this program writes, for tests: it accepts only
// well-formed documents (balanced tags, quoted attributes, known entities,
// valid UTF-8, no character XML 1.0 forbids) and gives the element tree.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmaran::testing {

struct XmlNode {
  std::string name;
  std::map<std::string, std::string> attributes;  // values unescaped
  std::string text;                               // character data, unescaped
  std::vector<XmlNode> children;

  // The value of an attribute; empty when it is missing.
  std::string Attribute(const std::string& key) const;
  // The first child of that name; nullptr when there is none.
  const XmlNode* Child(std::string_view childName) const;
  // Every element of that name below this one, in document order.
  std::vector<const XmlNode*> Descendants(std::string_view elementName) const;
};

// The root element; std::runtime_error naming the byte offset of the first
// thing that is not well-formed. A DOCTYPE line before the root is allowed.
XmlNode ParseXml(std::string_view document);

}  // namespace velmaran::testing
