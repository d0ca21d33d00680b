/*
 * Parses a small subset of XML into an XmlNode tree, so tests can check generated documents.
 * Parser first checks the whole text for valid UTF-8 and forbidden control characters. It then
 * walks the text with one position: an XML declaration and DOCTYPE are skipped unread, one root
 * element is read recursively, and only blanks may follow. Attributes, five named entities and
 * three numeric ones are handled. Comments, CDATA and processing instructions inside elements fail
 * as bad names. XmlNode's lookups then search the finished tree.
 */
#include "test_support/xml_tree.h"

#include <stdexcept>

namespace velmaran::testing {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  XmlNode Document() {
    CheckCharacters();
    SkipBlanks();
    // Jumps past the first "?>" without looking at the declaration's contents.
    if (Ahead("<?xml")) Skip("?>");
    SkipBlanks();
    if (Ahead("<!DOCTYPE")) Skip(">");
    SkipBlanks();
    XmlNode root = Element();
    SkipBlanks();
    // Anything but blanks after the root element is rejected.
    if (pos_ != text_.size()) Fail("text after the root element");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    // pos_ is a byte offset into the text, so messages point at the failing byte.
    throw std::runtime_error("not well-formed XML at byte " + std::to_string(pos_) + ": " + what);
  }

  // Valid UTF-8 throughout, and no control character but tab, LF and CR.
  void CheckCharacters() {
    for (pos_ = 0; pos_ < text_.size();) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') Fail("control character");
      // The lead byte sets the sequence length. Bytes C0, C1, F5–FF and stray continuation bytes
      // 80–BF give 0 and are rejected.
      size_t length = c < 0x80                 ? 1
                      : c >= 0xC2 && c <= 0xDF ? 2
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xF0 && c <= 0xF4 ? 4
                                               : 0;
      if (length == 0 || pos_ + length > text_.size()) Fail("invalid UTF-8");
      for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text_[pos_ + i]) & 0xC0) != 0x80) Fail("invalid UTF-8");
      }
      // These two sequences are the non-characters U+FFFE and U+FFFF.
      if (text_.substr(pos_, length) == "\xEF\xBF\xBE" || text_.substr(pos_, length) == "\xEF\xBF\xBF") {
        Fail("non-character");
      }
      pos_ += length;
    }
    // Reset so parsing starts at the beginning; a failure during the scan reports the offending
    // byte.
    pos_ = 0;
  }

  // substr gives a shorter view near the end, so Ahead is false there instead of reading past the
  // text.
  bool Ahead(std::string_view what) const { return text_.substr(pos_, what.size()) == what; }
  void Skip(std::string_view until) {
    const size_t end = text_.find(until, pos_);
    if (end == std::string_view::npos) Fail("unterminated declaration");
    pos_ = end + until.size();
  }
  void SkipBlanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }
  void Expect(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) Fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  std::string Name() {
    const size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      // Only ASCII letters, digits and - _ . : count, so non-ASCII names fail and a name may begin
      // with a digit.
      const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == ':';
      if (!nameChar) break;
      ++pos_;
    }
    if (pos_ == start) Fail("expected a name");
    return std::string(text_.substr(start, pos_ - start));
  }

  // Character data up to `end`, entities resolved; raw '<' and '&' rejected.
  std::string CharacterData(char end) {
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != end) {
      const char c = text_[pos_];
      if (c == '<') Fail("'<' in character data");
      if (c != '&') {
        out += c;
        ++pos_;
        continue;
      }
      // Takes the next ';' anywhere ahead: "&amp;" gives '&'. Among numeric references only &#9;,
      // &#10; and &#13; are known, so &#65; fails.
      const size_t semicolon = text_.find(';', pos_);
      if (semicolon == std::string_view::npos) Fail("unterminated entity");
      const std::string_view entity = text_.substr(pos_ + 1, semicolon - pos_ - 1);
      if (entity == "amp") out += '&';
      else if (entity == "lt") out += '<';
      else if (entity == "gt") out += '>';
      else if (entity == "quot") out += '"';
      else if (entity == "apos") out += '\'';
      else if (entity == "#9") out += '\t';
      else if (entity == "#10") out += '\n';
      else if (entity == "#13") out += '\r';
      else Fail("unknown entity &" + std::string(entity) + ";");
      pos_ = semicolon + 1;
    }
    return out;
  }

  XmlNode Element() {
    Expect('<');
    XmlNode node;
    node.name = Name();
    for (;;) {
      SkipBlanks();
      // A self-closed element returns with no text and no children.
      if (Ahead("/>")) {
        pos_ += 2;
        return node;
      }
      if (Ahead(">")) {
        ++pos_;
        break;
      }
      const std::string key = Name();
      Expect('=');
      Expect('"');
      std::string value = CharacterData('"');
      Expect('"');
      // emplace reports false for a key already present, which makes duplicates fail.
      if (!node.attributes.emplace(key, std::move(value)).second) Fail("attribute " + key + " given twice");
    }
    for (;;) {
      // Text pieces around child elements are joined, blanks kept: <a>x<b/>y</a> gives text "xy"
      // and one child.
      node.text += CharacterData('<');
      if (pos_ >= text_.size()) Fail("element " + node.name + " not closed");
      if (Ahead("</")) {
        pos_ += 2;
        // Blanks are allowed between the end tag's name and '>'.
        if (Name() != node.name) Fail("end tag does not match " + node.name);
        SkipBlanks();
        Expect('>');
        return node;
      }
      node.children.push_back(Element());
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

void Collect(const XmlNode& node, std::string_view name, std::vector<const XmlNode*>& found) {
  for (const XmlNode& child : node.children) {
    // Depth-first, each node before its descendants; the starting node itself is never included.
    if (child.name == name) found.push_back(&child);
    Collect(child, name, found);
  }
}

}  // namespace

std::string XmlNode::Attribute(const std::string& key) const {
  const auto it = attributes.find(key);
  // A missing attribute and an empty one both give an empty string.
  return it == attributes.end() ? std::string() : it->second;
}

const XmlNode* XmlNode::Child(std::string_view childName) const {
  for (const XmlNode& child : children) {
    // Only the first matching direct child is returned.
    if (child.name == childName) return &child;
  }
  return nullptr;
}

std::vector<const XmlNode*> XmlNode::Descendants(std::string_view elementName) const {
  std::vector<const XmlNode*> found;
  // The pointers refer into this tree and stay valid only while it is neither changed nor
  // destroyed.
  Collect(*this, elementName, found);
  return found;
}

// A new Parser for each call, since its position is not reset for a second document.
XmlNode ParseXml(std::string_view document) { return Parser(document).Document(); }

}  // namespace velmaran::testing
