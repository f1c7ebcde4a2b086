/*
 * Does percent-encoding in the Latin-1 sense. URLEncode reads the text as UTF-8, keeps ASCII
 * letters, digits, '-', '.' and '_', writes %XX for any other code point up to 0xFF and copies
 * higher characters raw. URLDecode turns '+' into a blank and %XX into that Latin-1 character in
 * UTF-8, so a character such as U+00E9 travels as "%E9".
 */
#include "common/url_coding.h"

#include <cstdint>

namespace kavrel {

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Length of the well-formed UTF-8 sequence starting at s[i] and its code
// point, or 0 when the bytes there are not valid UTF-8.
size_t utf8Sequence(std::string_view s, size_t i, std::uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len;
  std::uint32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (below the minimum for their length), code points past 0x10FFFF and
  // surrogates; URLEncode then treats the lead byte as a stray byte.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void appendLatin1(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string URLEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    std::uint32_t cp = 0;
    size_t len = utf8Sequence(text, i, cp);
    if (len == 0) {  // stray byte: its ISO 8859-1 character
      cp = static_cast<unsigned char>(text[i]);
      len = 1;
    }
    // Characters beyond Latin-1 have no one-byte escape, so their UTF-8 bytes are copied
    // unescaped.
    if (cp > 0xFF) {
      out.append(text.substr(i, len));
    } else if (cp < 0x80 && isUnreserved(static_cast<unsigned char>(cp))) {
      out += static_cast<char>(cp);
    } else {
      out += '%';
      out += kHex[cp >> 4];
      out += kHex[cp & 0xF];
    }
    i += len;
  }
  return out;
}

std::string URLDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // A '%' without two characters after it, or followed by a non-hex character, answers the
      // whole input unchanged rather than a partial decode.
      if (i + 2 >= text.size()) return std::string(text);
      const int hi = hexValue(text[i + 1]);
      const int lo = hexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::string(text);
      // The value is written as UTF-8, so "%E9" (233) gives the bytes 0xC3 0xA9.
      appendLatin1(out, static_cast<unsigned>(hi * 16 + lo));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace kavrel
