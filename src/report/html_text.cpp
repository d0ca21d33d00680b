/*
 * Escapes text for HTML one byte at a time, so UTF-8 sequences pass untouched; code page 932 text
 * is first converted to UTF-8.
 */
#include "report/html_text.h"

#include "toolkit/cp932.h"

namespace velmaran::report {

void AppendHtmlText(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&': out.append("&amp;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      case '"': out.append("&quot;"); break;
      case '\'': out.append("&#39;"); break;
      case '\t':
      case '\n':
      case '\r': out.push_back(c); break;
      default:
        // Other C0 controls and DEL become U+FFFD, written as its three UTF-8 bytes; bytes from
        // 0x80 up are kept as they are.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) out.append("\xEF\xBF\xBD");
        else out.push_back(c);
    }
  }
}

void AppendHtmlCp932(std::string& out, std::string_view cp932) {
  AppendHtmlText(out, toolkit::Cp932ToUtf8Lossy(cp932));
}

}  // namespace velmaran::report
