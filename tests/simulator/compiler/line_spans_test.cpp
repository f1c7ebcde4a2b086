#include "simulator/compiler/line_spans.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrel {
namespace {

// The spans written as "kind:text" joined by "|", so a case reads as the line.
std::string Shown(std::string_view linea) {
  std::string out;
  for (const TLineSpan& s : LineSpans(linea)) {
    static constexpr const char* kNombres[] = {"L", "K", "O", "C"};
    if (!out.empty()) out += '|';
    out += std::string(kNombres[static_cast<int>(s.kind)]) + ":" + std::string(linea.substr(s.start, s.length));
  }
  return out;
}

TEST(LineSpans, SplitsALineAsTheCompilerReadsIt) {
  struct Case {
    const char* linea;
    const char* spans;
  } cases[] = {
      {"", ""},
      {"   \t ", ""},
      {"* a whole comment ; with a semicolon", "C:* a whole comment ; with a semicolon"},
      {"   ; also a comment", "C:; also a comment"},
      {"        GENERATE 18,6", "K:GENERATE|O:18,6"},
      {"ESPERA  QUEUE  COLA   ; joins the queue", "L:ESPERA|K:QUEUE|O:COLA|C:; joins the queue"},
      {"\tseize\tSILLON", "K:seize|O:SILLON"},              // any case, tabs are blanks
      {"CAJA STORAGE 3", "L:CAJA|K:STORAGE|O:3"},           // statements are keywords too
      {"        START 100;", "K:START|O:100|C:;"},
      {"        TERMINATE", "K:TERMINATE"},
      {"0,0/.5,1/1,3", "O:0,0/.5,1/1,3"},                   // a FUNCTION's data: no keyword
      {"ETQ  ADVANCEX 5", "O:ETQ  ADVANCEX 5"},             // an unknown operation
      {"  MSGBOX \"a;b\" ; note", "K:MSGBOX|O:\"a;b\"|C:; note"},  // ";" inside quotes is text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linea);
    EXPECT_EQ(Shown(c.linea), c.spans);
  }
}

TEST(LineSpans, CommentStartsAtTheFirstSemicolonOutsideQuotes) {
  EXPECT_EQ(InicioComentario("A B"), 3u);
  EXPECT_EQ(InicioComentario("A ; B ; C"), 2u);
  EXPECT_EQ(InicioComentario("\"x;y\" ;z"), 6u);
}

}  // namespace
}  // namespace kavrel
