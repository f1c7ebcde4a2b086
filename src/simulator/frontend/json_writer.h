#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel {

// A small streaming JSON writer: objects, arrays, strings, numbers and
// booleans, two-space indentation. Strings are escaped as JSON requires; a
// byte that is not part of valid UTF-8 is taken as Latin-1 (GPSS sources may
// be either), so the output is always valid UTF-8. Reals that JSON cannot
// hold (infinities, NaN) are written as null.
//
// Protocol: inside an object, key() before every value; the writer places
// the commas. The caller balances begin/end.
class TJsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  void key(std::string_view k);
  void value(std::string_view s);
  void value(const char* s) { value(std::string_view(s)); }
  void value(int64_t n);
  void value(int32_t n) { value(static_cast<int64_t>(n)); }
  void value(size_t n) { value(static_cast<int64_t>(n)); }
  void value(double x);
  void value(bool b);
  void null();

  // Shorthands for a member.
  template <typename T>
  void member(std::string_view k, const T& v) {
    key(k);
    value(v);
  }

  const std::string& str() const { return out_; }
  static std::string Escape(std::string_view s);

 private:
  void BeforeValue();
  void NewLine();
  void Cerrar(char c);

  std::string out_;
  // One entry per open container: whether it already holds an element.
  std::vector<bool> hasElements_;
  bool afterKey_ = false;
};

}  // namespace kavrel
