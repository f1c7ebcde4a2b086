/*
 * Checks the text helpers: comparing without regard to case, trimming and upper-casing, splitting
 * that keeps quoted or bracketed delimiters, taking text before or after a mark, strict
 * whole-number parsing, number formatting and splitting on every line-end convention.
 */
#include "common/text_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavrel {
namespace {

// Only case is ignored: a trailing blank or an extra character makes the strings differ.
TEST(TextUtils, StrLikeIgnoresCaseOnly) {
  EXPECT_TRUE(strLike("Advance", "ADVANCE"));
  EXPECT_FALSE(strLike("ADVANCE", "ADVANCE1"));
  EXPECT_FALSE(strLike("ADVANCE ", "ADVANCE"));
  EXPECT_TRUE(strLike("", ""));
}

TEST(TextUtils, TrimAndUpper) {
  EXPECT_EQ(trim("  dlg_warning \t"), "dlg_warning");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(upperCase("dlg_Warning"), "DLG_WARNING");
}

}  // namespace
}  // namespace kavrel

namespace kavrel {
namespace {

using Parts = std::vector<std::string>;

// `explodeEx` keeps a single-quoted span, quotes included, as one part, while `explode` below
// splits on every delimiter.
TEST(TextUtils, ExplodeExKeepsQuotedDelimiters) {
  struct Case {
    const char* text;
    Parts parts;
  } cases[] = {
      {"a,'b,c',d", {"a", "'b,c'", "d"}},
      {"", {}},
      {"a,", {"a", ""}},
      {",a", {",a"}},           // a leading delimiter stays in the first element
      {"a,,b", {"a", "", "b"}},
      {"'x,y'", {"'x,y'"}},
      {"'open,b", {"'open,b"}},  // an unclosed quote runs to the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(explodeEx(',', c.text), c.parts);
  }
  EXPECT_EQ(explode(',', "a,'b,c'"), (Parts{"a", "'b", "c'"}));
}

// `divide` splits once, at the first delimiter outside brackets, and gives either two parts or
// none.
TEST(TextUtils, DivideSplitsOnceOutsideBrackets) {
  struct Case {
    char delimiter;
    const char* text;
    Parts parts;
  } cases[] = {
      {'+', "A+B+C", {"A", "B+C"}},
      {'+', "[A+B]+C", {"[A+B]", "C"}},
      {'+', "(A+(B+C))+D", {"(A+(B+C))", "D"}},
      {'+', "([A)+B]", {}},       // pairs are matched by position, nesting skipped
      {'+', "(A+B", {}},          // an opener never closed skips to the end
      {'+', "A+", {}},            // the last character is never the delimiter
      {'-', "-5", {"", "5"}},
      {'+', "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Openers "[(" pair with closers "])" by position: '[' with ']' and '(' with ')'.
    EXPECT_EQ(divide(c.delimiter, c.text, "[(", "])"), c.parts);
  }
}

TEST(TextUtils, BeforeAfterBegins) {
  // When the mark is missing, `StrBefore` gives an empty string while `StrAfter` gives the whole
  // text.
  EXPECT_EQ(StrBefore("Q:COLA", ":"), "Q");
  EXPECT_EQ(StrBefore("COLA", ":"), "");
  EXPECT_EQ(StrAfter("Q:CO:LA", ":"), "CO:LA");
  EXPECT_EQ(StrAfter("COLA", ":"), "COLA");
  // A match is found without regard to case and is returned as it stands in the text; a shorter or
  // different text gives an empty string.
  EXPECT_EQ(strBegins("sqrt(X)", "SQRT"), "sqrt");
  EXPECT_EQ(strBegins("SQ", "SQRT"), "");
  EXPECT_EQ(strBegins("ABS", "SQR"), "");
}

TEST(TextUtils, ParseWholeIntTakesOnlyAWholeDecimalInRange) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } casos[] = {{"0", 0},          {"-17", -17},        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
               {"", std::nullopt}, {"2147483648", std::nullopt}, {"12a", std::nullopt}, {" 5", std::nullopt},
               {"+5", std::nullopt}, {"1.5", std::nullopt}};
  // Only digits with an optional leading minus are taken; a plus sign, blanks, fractions, trailing
  // letters and values past the int32 range give no value.
  for (const auto& c : casos) EXPECT_EQ(parseWholeInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextUtils, StandardFloatToStr) {
  // 0.1 + 0.2 prints as "0.3", not with every digit of the double; exponents use a capital E with
  // no plus sign or leading zeros.
  EXPECT_EQ(StandardFloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(StandardFloatToStr(125), "125");
  EXPECT_EQ(StandardFloatToStr(-2.5), "-2.5");
  EXPECT_EQ(StandardFloatToStr(0), "0");
  EXPECT_EQ(StandardFloatToStr(1e-7), "1E-7");
  EXPECT_EQ(StandardFloatToStr(1e20), "1E20");
}

TEST(TextUtils, SplitLinesAcceptsCrLfLfAndLoneCr) {
  EXPECT_EQ(DividirLineas("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(DividirLineas("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(DividirLineas("a\rb\r\rc\r"), (std::vector<std::string>{"a", "b", "", "c"}));
  // "\n\r" is two breaks, an LF and then a lone CR, so an empty line falls between them; a break
  // at the very end adds no empty last line.
  EXPECT_EQ(DividirLineas("a\n\rb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(DividirLineas("").empty());
}

}  // namespace
}  // namespace kavrel
