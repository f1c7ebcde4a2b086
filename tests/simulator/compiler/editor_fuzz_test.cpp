// Random and truncated GPSS text: the compiler must answer with messages
// (or its one documented early end), never crash, and every program it
// accepts must be readable by the loader.
#include "simulator/compiler/editor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/compiler/compiled_program_reader.h"
#include "simulator/compiler/evaluate.h"

namespace kavrel {
namespace {

// The seed covers most statement kinds. The truncation test compiles every prefix of it and also
// requires the whole text to compile cleanly. The random test mutates it a few characters at a
// time.
constexpr std::string_view kPrograma =
    "* fuzz seed program\n"
    "LIM EQU 3\n"
    "CAJAS STORAGE 3\n"
    "DIST FUNCTION RN1,D3\n"
    "0.3,1/0.7,2\n"
    "1,FIN\n"
    "COSTO VARIABLE X$TOTAL+Q$COLA#2\n"
    "LISTO BVARIABLE F$CAJA'E'0\n"
    "TIEMPO TABLE M1,0,10,20\n"
    "M MATRIX ,3,3\n"
    "INITIAL MX$M(1,2),5\n"
    " GENERATE 10,FN$DIST,,,1\n"
    " QUEUE COLA\n"
    " GATE NU CAJA,FIN\n"
    " SEIZE CAJA\n"
    " DEPART COLA\n"
    " ADVANCE V$COSTO\n"
    " TEST GE P1,Q*2,FIN\n"
    " RELEASE CAJA\n"
    " MSAVEVALUE M+,1,2,MX$M(1,2)\n"
    " WRITE \"Listo; fin\",1,,OFF\n"
    " TRANSFER .25,,FIN\n"
    "FIN TABULATE TIEMPO\n"
    " TERMINATE 1\n"
    " START 100\n";

// The pieces are keywords, SNA forms, quoted operators, a "//QUEUES" marker line, a stray quote
// and carriage return, non-ASCII text, a lone non-ASCII byte and a 20-digit number. "," and " "
// appear twice, so each is drawn twice as often.
constexpr std::array<std::string_view, 72> kPiezas = {
    "MSGBOX", "OPEN", "ASSIGN", "INDEX", "ALTER", "REMOVE", "UNLINK", "PREEMPT", "FUNAVAIL", "BUFFER",
    "MX$M(1,P1)", "*5", "W$FIN", "'E'", "ALL", "//QUEUES",
    "BVARIABLE", "FVARIABLE", "QTABLE", "V$COSTO", "BV$LISTO", "FN$DIST", "COSTO", "LISTO", "DIST", "LIM",
    "'GE'", "'OR'", "\r", "ÑANDÚ", "\xC3", "99999999999999999999",
    "GENERATE", "TERMINATE", "SEIZE", "QUEUE", "TEST", "GATE", "TRANSFER", "FUNCTION", "VARIABLE", "EQU",
    "MATRIX", "INITIAL", "TABLE", "STORAGE", "START", "WRITE", "SPLIT", "COUNT", "SELECT", "MX$A(",
    "Q$COLA", "*", "P1", "RN1", ",", ",", " ", " ", "\n", "(", ")", "\"", ";", "'AND'", "$", "#", "/", "-",
    "1", "FIN"};

// Rejection with ordinary messages is acceptable. An unexpected end must have the exact one-line
// shape, and an accepted program must hold no @error marker and must load.
void CompilarYRevisar(const std::string& fuente) {
  TEditor ed;
  TResultadoCompilacion r = ed.Compilar(fuente);
  if (r.falloInesperado) {
    // A numeric operand that is no integer where a statement needs one ends
    // the compilation, and then only with the one message naming its line.
    const std::string fin = " -> ERROR inesperado en compilación.\r\n";
    // The error text must be exactly one line: it starts with "Error en linea ", ends with the
    // fixed text and CRLF, and its first CRLF is its last two characters.
    ASSERT_EQ(r.errores.rfind("Error en linea ", 0), 0u) << fuente;
    ASSERT_GE(r.errores.size(), fin.size()) << fuente;
    EXPECT_EQ(r.errores.substr(r.errores.size() - fin.size()), fin) << fuente;
    EXPECT_EQ(r.errores.find("\r\n"), r.errores.size() - 2) << fuente;
    return;
  }
  // Ordinary rejections need no further check.
  if (!r.Exito()) return;
  EXPECT_EQ(r.programa.find("@error"), std::string::npos) << fuente;
  TCompiledProgramReader lector;
  EXPECT_TRUE(lector.Leer(r.programa)) << lector.Error() << "\n" << fuente;
}

TEST(EditorFuzz, TruncatedProgramsNeverFail) {
  std::string base(kPrograma);
  // n runs up to the full size, so the empty text and the whole seed are both included.
  for (size_t n = 0; n <= base.size(); ++n) CompilarYRevisar(base.substr(0, n));
  TResultadoCompilacion r = TEditor().Compilar(base);
  EXPECT_TRUE(r.Exito()) << r.errores;
}

TEST(EditorFuzz, RandomTextNeverFails) {
  // Fixed seeds keep every run identical. Each failure prints the source text that caused it.
  std::mt19937 rng(20260712);
  std::string base(kPrograma);
  for (int i = 0; i < 3000; ++i) {
    std::string fuente;
    // i % 3 cycles through the three generators, about 1000 sources each.
    switch (i % 3) {
      case 0: {  // pieces of the vocabulary glued at random
        int n = std::uniform_int_distribution<int>(1, 60)(rng);
        for (int k = 0; k < n; ++k) fuente += kPiezas[rng() % kPiezas.size()];
        break;
      }
      case 1: {  // random bytes, line ends and all
        int n = std::uniform_int_distribution<int>(0, 200)(rng);
        for (int k = 0; k < n; ++k) fuente += static_cast<char>(rng() % 256);
        break;
      }
      default: {  // the sample program with a few characters changed
        fuente = base;
        int n = std::uniform_int_distribution<int>(1, 8)(rng);
        // 32 + rng() % 95 gives printable ASCII from 32 to 126, with no line ends, so the seed
        // keeps its line layout.
        for (int k = 0; k < n; ++k) fuente[rng() % fuente.size()] = static_cast<char>(32 + rng() % 95);
        break;
      }
    }
    CompilarYRevisar(fuente);
  }
}

// Random graphs of variables reading variables: a definition is reported as
// recursive exactly when it can reach itself (checked here by a plain search).
TEST(EditorFuzz, RecursiveDefinitionsAreThoseThatReachThemselves) {
  std::mt19937 rng(12);
  for (int prueba = 0; prueba < 300; ++prueba) {
    // Up to 10 variables named VARA to VARJ, variable i sitting on source line i + 1.
    const int n = std::uniform_int_distribution<int>(1, 10)(rng);
    std::vector<std::vector<int>> lee(n);
    std::string fuente;
    for (int i = 0; i < n; ++i) {
      // Each definition starts with the constant 1, so it is valid even with no references. A
      // reference may name the variable itself.
      fuente += "VAR" + std::string(1, static_cast<char>('A' + i)) + " VARIABLE 1";
      const int refs = std::uniform_int_distribution<int>(0, 2)(rng);
      for (int k = 0; k < refs; ++k) {
        int j = static_cast<int>(rng() % n);
        lee[i].push_back(j);
        fuente += "+V$VAR" + std::string(1, static_cast<char>('A' + j));
      }
      fuente += "\n";
    }
    std::vector<std::string> esperados;
    for (int i = 0; i < n; ++i) {
      std::vector<bool> visto(n, false);
      std::vector<int> pila(lee[i].begin(), lee[i].end());
      bool ciclo = false;
      // The search starts from i's direct reads, so a cycle counts only when i can reach itself.
      // If VARA reads VARB and VARB reads VARA, both are reported, while a VARC reading only VARA
      // is not.
      while (!pila.empty() && !ciclo) {
        int v = pila.back();
        pila.pop_back();
        if (v == i) ciclo = true;
        if (visto[v]) continue;
        visto[v] = true;
        pila.insert(pila.end(), lee[v].begin(), lee[v].end());
      }
      // With at most 10 lines, the number has one or two digits, so 5 - size never goes negative.
      std::string linea = std::to_string(i + 1);
      if (ciclo)
        esperados.push_back("Error en linea " + std::string(5 - linea.size(), ' ') + linea +
                            " -> Definición recursiva de VAR" + std::string(1, static_cast<char>('A' + i)) + ".");
    }
    TEditor ed;
    // GENERATE and TERMINATE are appended so that recursion errors, in line order, are the only
    // errors expected.
    ed.Compilar(fuente + " GENERATE 1\n TERMINATE 1\n");
    EXPECT_EQ(ed.detalle_errores(), esperados) << fuente;
  }
}

TEST(EditorFuzz, RandomFormulasGiveAStatusAndZeroOnError) {
  // The alphabet mixes digits, operator characters, brackets and letters of function names.
  constexpr std::string_view kAlfabeto = "0123456789.E+-#/^&|<=>?%~@\\()[]{}! PISQRTLOGEXFACNBH$";
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    std::string f;
    int n = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int k = 0; k < n; ++k) f += kAlfabeto[rng() % kAlfabeto.size()];
    // Each formula is evaluated in both modes of the last argument of Evaluate.
    for (bool entero : {false, true}) {
      int status = -1, location = -1;
      double v = Evaluate(f, status, location, entero);
      // The status must lie between 0 and 9. Any nonzero status must come with a value of 0, and
      // status 0 with a finite value.
      ASSERT_GE(status, 0) << f;
      ASSERT_LE(status, 9) << f;
      if (status != 0) EXPECT_EQ(v, 0) << f;
      else EXPECT_TRUE(std::isfinite(v)) << f;
    }
  }
}

}  // namespace
}  // namespace kavrel
