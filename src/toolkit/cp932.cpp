#include "toolkit/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace velmaran {
namespace {

// One iconv conversion of a whole text; nullopt on any invalid or
// unconvertible byte sequence.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  size_t used = 0;
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = out.data() + used;
    size_t outLeft = out.size() - used;
    size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    used = out.size() - outLeft;
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    ok = false;
    break;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(used);
  return out;
}

}  // namespace

std::optional<std::string> TryUtf8ToCp932(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8);
}

std::optional<std::string> TryCp932ToUtf8(std::string_view cp932) {
  return Convert("UTF-8", "CP932", cp932);
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
  if (auto whole = TryUtf8ToCp932(utf8)) return *whole;
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    len = std::min(len, utf8.size() - i);
    auto piece = TryUtf8ToCp932(utf8.substr(i, len));
    out += piece ? *piece : std::string("?");
    i += len;
  }
  return out;
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
  if (auto whole = TryCp932ToUtf8(cp932)) return *whole;
  std::string out;
  size_t i = 0;
  while (i < cp932.size()) {
    unsigned char b = static_cast<unsigned char>(cp932[i]);
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    size_t len = (lead && i + 1 < cp932.size()) ? 2 : 1;
    if (auto piece = TryCp932ToUtf8(cp932.substr(i, len))) {
      out += *piece;
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += len;
  }
  return out;
}

std::string Sjis(std::string_view utf8) {
  auto converted = TryUtf8ToCp932(utf8);
  if (!converted) throw std::logic_error("text not representable in code page 932: " + std::string(utf8));
  return *converted;
}

}  // namespace velmaran
