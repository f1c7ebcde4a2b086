#include "common/url_coding.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrel {
namespace {

TEST(URLCoding, DecodeTable) {
  struct Case {
    const char* coded;
    std::string plain;
  } cases[] = {
      {"%25-15s", "%-15s"},
      {"dos+palabras", "dos palabras"},
      {"a%20b%2Cc", "a b,c"},
      {"%0D%0A%09", "\r\n\t"},
      {"Informaci%F3n", "Información"},       // ISO 8859-1 code point to UTF-8
      {"Informaci%f3n", "Información"},       // lower-case hex digits too
      {"Información", "Información"},         // raw UTF-8 is copied
      {"caf%E9+%E2%82%AC", "café â\xC2\x82\xC2\xAC"},  // %XX never joins into UTF-8
      {"%00", std::string(1, '\0')},
      // A "%" without two hex digits leaves the whole value as stored.
      {"50%+a+b", "50%+a+b"},
      {"fin%2", "fin%2"},
      {"fin%", "fin%"},
      {"%G1+x", "%G1+x"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coded);
    EXPECT_EQ(URLDecode(c.coded), c.plain);
  }
}

TEST(URLCoding, EncodeTable) {
  struct Case {
    std::string plain;
    const char* coded;
  } cases[] = {
      {"Az09-._", "Az09-._"},
      {"a b", "a%20b"},
      {"%-15s", "%25-15s"},
      {"línea\r\n\t+", "l%EDnea%0D%0A%09%2B"},
      {"ñ", "%F1"},
      {"€", "€"},                    // above U+00FF: written as itself
      {"\xFF", "%FF"},               // stray byte: its ISO 8859-1 character
      {std::string(1, '\0'), "%00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coded);
    EXPECT_EQ(URLEncode(c.plain), c.coded);
  }
}

TEST(URLCoding, EncodedTextsReadBackUnchanged) {
  for (const std::string text : {"Tiempo medio: 10%", "¿Esta seguro?\r\n€ 5 ≠ 6", "'a,b';{x|y}", ""}) {
    EXPECT_EQ(URLDecode(URLEncode(text)), text) << text;
  }
}

}  // namespace
}  // namespace kavrel
