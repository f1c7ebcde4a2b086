/*
 * Checks the GPSS line writers. FormatGPSS fills printf-style "%s" slots from a list of strings.
 * GPSSLineLayout pads fields into fixed columns. appendFormattedExecLines splits formatted text
 * into lines and reports a bad format as lines instead of throwing. TSymbol reports its value
 * according to its kind and refuses a second left-label declaration.
 */
#include "logicEngine/Macro/line_format.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "logicEngine/Macro/symbol.h"

namespace kavrel {
namespace {

TEST(LineFormat, FormatGPSS) {
  struct Case {
    const char* format;
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {"%-5s|%3s|%s", {"ab", "c", "d"}, "ab   |  c|d"},
      {"%2:s %s %0:s", {"a", "b", "c", "d"}, "c d a"},  // unindexed ones follow the index
      {"%%%s%%", {"x"}, "%x%"},
      {"%.2s|%-4.1s|", {"abc", "xyz"}, "ab|x   |"},
      {"%-6s|", {"Peña"}, "Peña  |"},  // widths count characters
      {"%s %s", {"a", "b", "extra"}, "a b"},
      {"sin argumentos", {}, "sin argumentos"},
      {"%S", {"up"}, "up"},
  };
  // In the second row "%2:s" takes "c", the bare "%s" after it takes index 3, "d", and "%0:s" goes
  // back to "a". Arguments beyond the last slot are ignored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatGPSS(c.format, c.args), c.out);
  }
  // With two arguments each of these throws: three slots for two values, a "%d" conversion, a lone
  // "%", a width with no conversion, and index 3 past the end.
  for (const char* bad : {"%s %s %s", "%d", "%", "%5", "%3:s"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(FormatGPSS(bad, {"a", "b"}), FormatError);
  }
}

TEST(LineFormat, FixedLayout) {
  // The label is padded to 15, the block name to 10 and the fourth argument to 5, each followed by
  // one blank. The operand is padded to 20 only when a comment follows, and the comment is written
  // after ";".
  EXPECT_EQ(GPSSLineLayout("ET1", "SEIZE", "MAQ", "", std::nullopt),
            "ET1" + std::string(12, ' ') + " SEIZE     " + " " + std::string(5, ' ') + " MAQ ");
  EXPECT_EQ(GPSSLineLayout("", "TEST", "P1,5", "E", std::string("espera")),
            std::string(15, ' ') + " TEST       E     P1,5                 ;espera");
  // A field longer than its width is written whole.
  EXPECT_EQ(GPSSLineLayout("UNA_ETIQUETA_LARGA", "B", "", "", std::nullopt),
            "UNA_ETIQUETA_LARGA B          " + std::string(5, ' ') + "  ");
}

TEST(LineFormat, ConfiguredLinesAndTheirFallback) {
  std::vector<std::string> lines;
  appendFormattedExecLines(lines, "%s\r\n%s\r\n", {"uno", "dos"});
  appendFormattedExecLines(lines, "", {"x"});
  // An empty format adds nothing, and each CRLF ends a line, so "%s\r\n%s\r\n" gives two lines and
  // no empty third one.
  EXPECT_EQ(lines, (std::vector<std::string>{"uno", "dos"}));

  lines.clear();
  // A failing format appends an error line, the format, and then each argument with its zero-based
  // index.
  appendFormattedExecLines(lines, "%s %s %s", {"a", "b"});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("ERROR! ", 0), 0u);
  EXPECT_EQ(lines[1], "Formato = %s %s %s");
  EXPECT_EQ(lines[2], "0: a");
  EXPECT_EQ(lines[3], "1: b");
}

TEST(Symbol, ValueRulesAndLeftLabel) {
  // Only the EntityUse queue returns its name as its value. The OutPut and TSNA symbols return
  // empty, even the one with a non-empty third argument.
  TSymbol implicitQueue("COLA", "", "", false, "Queue", "EntityUse", "");
  EXPECT_EQ(implicitQueue.getValue(), "COLA");
  implicitQueue.setValue("COLA_2");
  EXPECT_EQ(implicitQueue.getValue(), "COLA_2");
  TSymbol output("SAL", "", "", false, "", "OutPut", "");
  EXPECT_EQ(output.getValue(), "");
  TSymbol property("T", "", "10", true, "", "TSNA", "");
  EXPECT_EQ(property.getValue(), "");

  TSymbol input("ENTRADA", "", "", false, "", "Input", "");
  input.setAsLeftLabel();
  try {
    // A second setAsLeftLabel on the same symbol throws an Error whose message names the symbol.
    input.setAsLeftLabel();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Se esta intentando declarar a ENTRADA doblemente como un rotulo izquierdo.");
  }
}

}  // namespace
}  // namespace kavrel
