// The shared vocabulary seen from both sides: what the compiler writes for
// each word is what the engine's loader reads back.
#include "simulator/compiler/vocabulario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "simulator/compiler/compiled_program_reader.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/blocks/bloque.h"
#include "simulator/engine/blocks/parametro.h"

namespace kavrel {
namespace {

std::string Minusculas(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Compiles `fuente` and reads the program back as the engine's loader does.
struct TIdaYVuelta {
  std::vector<std::string> errores;
  TCompiledProgramReader lector;

  explicit TIdaYVuelta(const std::string& fuente) {
    TEditor ed;
    const TResultadoCompilacion r = ed.Compilar(fuente);
    errores = ed.detalle_errores();
    EXPECT_TRUE(lector.Leer(r.programa)) << lector.Error();
  }
  bool Hay(std::string_view error) const { return std::find(errores.begin(), errores.end(), error) != errores.end(); }
};

TEST(Vocabulario, Busquedas) {
  // Any case; misses; the SNA numbers where the codes' order and the
  // numbering part (SR before SM, M after MX).
  EXPECT_EQ(GetSentenciaID("bvariable"), kBVariable);
  EXPECT_EQ(GetSentenciaID("VARIABLE"), kVariable);
  EXPECT_EQ(GetSentenciaID("SEIZE"), -1);
  EXPECT_EQ(GetBloqueID("advance"), 1);
  EXPECT_EQ(GetBloqueID("SEIZE"), 41);
  EXPECT_EQ(GetBloqueID("WRITE"), kCantidadBloques);
  EXPECT_EQ(GetBloqueID("ASSIGN_MAS"), -1);
  EXPECT_EQ(GetBloqueID("START"), -1);
  EXPECT_EQ(NombreBloque(41), "SEIZE");
  EXPECT_EQ(NombreBloque(0), "");
  EXPECT_EQ(BuscarTipoBloque("msavevalue_menos"), B_MSAVEVALUE_MENOS);
  EXPECT_EQ(BuscarTipoBloque("SEIZ"), 0);
  EXPECT_EQ(GetTokenSNA("sm"), 41);
  EXPECT_EQ(GetTokenSNA("SR"), 40);
  EXPECT_EQ(GetTokenSNA("M"), 22);
  EXPECT_EQ(GetTokenSNA("Z"), 52);
  EXPECT_EQ(GetTokenSNA("CAJA"), -1);
  EXPECT_EQ(GetTokenSNA(""), -1);
  EXPECT_EQ(GetTokenSNA(std::string_view("S\0", 2)), -1);
  EXPECT_EQ(BuscarSnaKind("sna_ac1"), SNA_AC1);
  EXPECT_EQ(BuscarSnaKind("SNA_AC"), -1);
  EXPECT_EQ(BuscarSnaKind("SNA_"), -1);
  EXPECT_EQ(BuscarSnaKind("XNA_FIFO"), -1);
  EXPECT_EQ(DecodificarOperador(""), TOperador::kNinguno);
  EXPECT_EQ(DecodificarOperador("SNE"), TOperador::kSNE);
  EXPECT_EQ(DecodificarOperador("T"), TOperador::kOtro);
  EXPECT_EQ(DecodificarOperador("XX"), TOperador::kOtro);
  EXPECT_FALSE(OperadorAdmitido("", kEnGate));

  // Where the operator words are taken: matching only by GATE, the switch
  // words only by LOGIC, the extremes not by TEST, T only by ASSERT.
  const std::tuple<const char*, TUsoOperador, bool> operadores[] = {
      {"NU", kEnGate, true},         {"m", kEnGate, true},           {"M", kEnCountSelectLogico, false},
      {"I", kEnLogic, true},         {"s", kEnLogic, true},          {"NU", kEnLogic, false},
      {"S", kEnGate, false},         {"R", kEnCountSelectLogico, false}, {"ge", kEnTest, true},
      {"MAX", kEnTest, false},       {"MAX", kEnRelacional, true},   {"MIN", kEnAssert, true},
      {"T", kEnRelacional, false},   {"T", kEnAssert, true},         {"E", kEnGate, false},
      {"SNE", kEnCountSelectLogico, true}, {"LR", kEnRelacional, false}};
  for (const auto& [palabra, uso, admitido] : operadores) {
    SCOPED_TRACE(std::string(palabra) + " " + std::to_string(uso));
    EXPECT_EQ(OperadorAdmitido(palabra, uso), admitido);
  }

  // The list that takes the named argument of an SNA, one code per kind of
  // entity; the codes without an entity refuse a name.
  const std::pair<const char*, int> nombrados[] = {
      {"BV$NOMBRE", static_cast<int>(TSeccion::BVariables)}, {"CT$NOMBRE", static_cast<int>(TSeccion::UserChains)},
      {"FI$NOMBRE", static_cast<int>(TSeccion::Facilitys)},  {"FN$NOMBRE", static_cast<int>(TSeccion::Funciones)},
      {"GT$NOMBRE", static_cast<int>(TSeccion::Grupos)},     {"LS$NOMBRE", static_cast<int>(TSeccion::LogicSwitchs)},
      {"MX$NOMBRE(1,1)", static_cast<int>(TSeccion::Matrixs)}, {"MP$NOMBRE", static_cast<int>(TSeccion::Parametros)},
      {"QZ$NOMBRE", static_cast<int>(TSeccion::Queues)},     {"X$NOMBRE", static_cast<int>(TSeccion::Savevalues)},
      {"SM$NOMBRE", static_cast<int>(TSeccion::Storages)},   {"R$NOMBRE", static_cast<int>(TSeccion::Storages)},
      {"TD$NOMBRE", static_cast<int>(TSeccion::Tables)},     {"V$NOMBRE", static_cast<int>(TSeccion::Variables)},
      {"MB$NOMBRE", -1}, {"W$NOMBRE", -1}, {"XN$NOMBRE", -1}, {"PR$NOMBRE", -1}, {"RN$NOMBRE", -1}};
  for (const auto& [operando, seccion] : nombrados) {
    SCOPED_TRACE(operando);
    TEditor ed;
    const std::string texto = ed.ConvertirSNA(operando);
    if (seccion < 0) {
      EXPECT_EQ(texto, "@error@");
      continue;
    }
    EXPECT_NE(texto, "@error@");
    EXPECT_EQ(ed.Lista(static_cast<TSeccion>(seccion)).GetIdEntidad("NOMBRE"), 1);
  }
}

TEST(Vocabulario, CadaBloqueCompiladoSeCargaConSuCodigo) {
  // Every source name alone (its record is written even with its faults),
  // then the three blocks whose A operand chooses a variant.
  std::string fuente;
  std::vector<int32_t> esperado;
  for (const TPalabraBloque& b : kPalabrasBloque) {
    if (b.fuente == 0) continue;
    fuente += " " + Minusculas(b.nombre) + "\n";
    esperado.push_back(b.codigo);
  }
  const std::pair<const char*, TipoBloque> variantes[] = {
      {" ASSIGN 1+,2", B_ASSIGN_MAS},          {" ASSIGN 1-,2", B_ASSIGN_MENOS},
      {" SAVEVALUE 1+,2", B_SAVEVALUE_MAS},    {" SAVEVALUE 1-,2", B_SAVEVALUE_MENOS},
      {" MSAVEVALUE 1+,1,1,2", B_MSAVEVALUE_MAS}, {" MSAVEVALUE 1-,1,1,2", B_MSAVEVALUE_MENOS},
      {" ASSIGN 1,2", B_ASSIGN}};
  for (const auto& [linea, codigo] : variantes) {
    fuente += std::string(linea) + "\n";
    esperado.push_back(codigo);
  }
  const TIdaYVuelta c(fuente);
  const auto& bloques = c.lector.bloques();
  ASSERT_EQ(bloques.size(), esperado.size());
  for (size_t i = 0; i < bloques.size(); ++i) {
    SCOPED_TRACE(bloques[i].nombre);
    EXPECT_EQ(BuscarTipoBloque(bloques[i].nombre), esperado[i]);
    EXPECT_EQ(bloques[i].numero, static_cast<int>(i) + 1);
  }
}

TEST(Vocabulario, CadaSentenciaCompiladaSeCargaConSuNumero) {
  const TIdaYVuelta c(
      "BVA BVARIABLE 1\nEQA EQU 5\nFVA FVARIABLE 2.5\nVAR VARIABLE 3\nMAT MATRIX ,2,2\nQTA QTABLE COLA,0,1,5\n"
      "STO STORAGE 3\nTAB TABLE M1,0,1,5\n INITIAL X1,4\nFUN FUNCTION RN1,D2\n0,1/1,2\n");
  const TSentenciaId esperado[] = {kBVariable, kEqu,     kFVariable, kVariable, kMatrix,
                                   kQTable,    kStorage, kTable,     kInitial,  kFunction};
  const auto& sentencias = c.lector.sentencias();
  ASSERT_EQ(sentencias.size(), std::size(esperado));
  for (size_t i = 0; i < sentencias.size(); ++i) {
    SCOPED_TRACE(sentencias[i].nombre);
    EXPECT_EQ(GetSentenciaID(sentencias[i].nombre), esperado[i]);
  }
}

TEST(Vocabulario, CadaSnaCompiladaSeLeeConSuKind) {
  // A numbered argument for every source code; a named one only for the codes
  // whose argument is a listed entity (MB, N and W take labels and EQU names).
  TEditor ed;
  for (const TPalabraSna& s : kPalabrasSna) {
    if (s.codigo.empty()) continue;
    SCOPED_TRACE(std::string(s.codigo));
    const std::string codigo(s.codigo);
    const std::string numerado = s.kind == SNA_MX ? "MX5(1,2)" : s.kind == SNA_PR ? "PR" : codigo + "5";
    TParametro p;
    p.InsertarParametro(ed.ConvertirSNA(numerado));
    EXPECT_EQ(p.tipo1, s.kind);
    EXPECT_EQ(p.numero, s.kind == SNA_PR ? 0 : 5);

    const std::string nombrado = codigo + "$NOMBRE" + (s.kind == SNA_MX ? "(1,2)" : "");
    const std::string texto = ed.ConvertirSNA(nombrado);
    if (s.entidad == TEntidadSna::Ninguna || s.entidad == TEntidadSna::Bloque) {
      EXPECT_EQ(texto, "@error@");
    } else {
      p.InsertarParametro(texto);
      EXPECT_EQ(p.tipo1, s.kind) << texto;
      EXPECT_LT(p.numero, 0) << texto;
    }
  }
}

TEST(Vocabulario, CadaOperadorSeAdmiteDondeDiceYSeDecodificaIgual) {
  // One block per place that takes an operator word, with the message its
  // refusal gives; SCAN's operator is optional and a refused word is no slot.
  struct TLugar {
    uint8_t usos;
    const char* antes;
    const char* despues;
    const char* error;
  };
  const TLugar lugares[] = {
      {kEnCountSelectLogico | kEnRelacional, " COUNT ", " 1,1,5,7,F", " -> Operador lógico inválido"},
      {kEnGate, " GATE ", " 1", " -> Operador lógico inválido"},
      {kEnLogic, " LOGIC ", " 1", " -> Operador lógico de switch inválido"},
      {kEnTest, " TEST ", " 1,2", " -> Operador relacional inválido"},
      {kEnAssert, " ASSERT ", " 1,2", " -> Operador relacional inválido"},
      {kEnRelacional, " SCAN ", " 1,PR,3,4,5", nullptr},
  };
  for (const TPalabraOperador& o : kPalabrasOperador) {
    for (const TLugar& l : lugares) {
      SCOPED_TRACE(std::string(l.antes) + std::string(o.palabra));
      const bool admitido = (o.usos & l.usos) != 0;
      const TIdaYVuelta c(std::string(l.antes) + Minusculas(o.palabra) + l.despues + "\n");
      ASSERT_EQ(c.lector.bloques().size(), 1u);
      const TRegistroBloque& r = c.lector.bloques()[0];
      if (l.error) EXPECT_EQ(c.Hay(std::string("Error en linea     1") + l.error), !admitido);
      else EXPECT_EQ(r.slot, admitido ? std::string(o.palabra) : std::string());
      // ASSERT's T puts the transaction type in the slot.
      if (!admitido || o.operador == TOperador::kOtro) continue;
      TBloque b;
      b.operador_condicional = r.slot;
      b.GenerarBloque(r.operandos);
      EXPECT_EQ(b.operador, o.operador);
    }
  }
}

}  // namespace
}  // namespace kavrel
