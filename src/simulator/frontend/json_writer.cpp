#include "simulator/frontend/json_writer.h"

#include <fmt/format.h>

#include <cmath>

namespace kavrel {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t LargoUtf8(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n;
  // Bounds for the second byte only. Lead bytes E0, ED, F0 and F4 narrow them, which rules out
  // overlong forms, surrogates and code points past U+10FFFF.
  unsigned char min2 = 0x80, max2 = 0xBF;
  if (c < 0x80) return 1;
  // C0 and C1 are excluded because they could only start overlong two-byte forms.
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) min2 = 0xA0;       // no overlong forms
    else if (c == 0xED) max2 = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) min2 = 0x90;
    else if (c == 0xF4) max2 = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // For example, "\xE0\x80\x80" fails here because 0x80 is below 0xA0. Escape then writes each
    // of the three bytes on its own.
    if (k == 1 ? (b < min2 || b > max2) : (b < 0x80 || b > 0xBF)) return 0;
  }
  return n;
}

}  // namespace

std::string TJsonWriter::Escape(std::string_view s) {
  std::string out;
  // The extra two bytes are for the surrounding quotes.
  out.reserve(s.size() + 2);
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\u{:04x}", c);
      ++i;
      continue;
    }
    const size_t n = LargoUtf8(s, i);
    if (n == 0) {
      out += fmt::format("\\u{:04x}", c);  // Latin-1 byte
      ++i;
      continue;
    }
    out.append(s.substr(i, n));
    i += n;
  }
  out += '"';
  return out;
}

void TJsonWriter::NewLine() {
  out_ += '\n';
  // Two spaces of indentation for each open container, so a member at depth 2 starts after four
  // spaces.
  out_.append(2 * hasElements_.size(), ' ');
}

void TJsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // A top-level value gets no comma and no line break.
  if (hasElements_.empty()) return;
  if (hasElements_.back()) out_ += ',';
  hasElements_.back() = true;
  NewLine();
}

void TJsonWriter::key(std::string_view k) {
  BeforeValue();
  out_ += Escape(k);
  out_ += ": ";
  afterKey_ = true;
}

void TJsonWriter::beginObject() {
  BeforeValue();
  out_ += '{';
  hasElements_.push_back(false);
}

void TJsonWriter::Cerrar(char c) {
  const bool lleno = hasElements_.back();
  // The flag is popped before NewLine so the closing bracket is indented at the parent's depth.
  // This needs an open container.
  hasElements_.pop_back();
  if (lleno) NewLine();
  out_ += c;
}

void TJsonWriter::endObject() { Cerrar('}'); }

void TJsonWriter::beginArray() {
  BeforeValue();
  out_ += '[';
  hasElements_.push_back(false);
}

void TJsonWriter::endArray() { Cerrar(']'); }

void TJsonWriter::value(std::string_view s) {
  BeforeValue();
  out_ += Escape(s);
}

void TJsonWriter::value(int64_t n) {
  BeforeValue();
  out_ += std::to_string(n);
}

void TJsonWriter::value(double x) {
  BeforeValue();
  // Infinities and NaN have no JSON form, so they become null.
  if (!std::isfinite(x)) {
    out_ += "null";
    return;
  }
  // Shortest text that reads back as the same double; JSON has no "1e+300"
  // problem but does need a digit before an exponent, which fmt always gives.
  out_ += fmt::format("{}", x);
}

void TJsonWriter::value(bool b) {
  BeforeValue();
  out_ += b ? "true" : "false";
}

void TJsonWriter::null() {
  BeforeValue();
  out_ += "null";
}

}  // namespace kavrel
