#include "simulator/engine/blocks/bloque.h"

#include "common/text_utils.h"
#include "simulator/compiler/compiled_program_reader.h"

namespace kavrel {

namespace {
// ORDER: TipoBloque codes - 1.
constexpr std::string_view kNombresBloque[] = {
    "ADVANCE", "ALTER", "ASSEMBLE", "ASSERT", "ASSIGN", "ASSIGN_MAS", "ASSIGN_MENOS", "BUFFER", "CLOSE",
    "COUNT", "DDECLOSE", "DDEOPEN", "DDESEND", "DEPART", "ENTER", "EXAMINE", "FAVAIL", "FUNAVAIL", "GATE",
    "GATHER", "GENERATE", "INDEX", "JOIN", "LEAVE", "LINK", "LOGIC", "LOOP", "MARK", "MATCH",
    "MSAVEVALUE", "MSAVEVALUE_MAS", "MSAVEVALUE_MENOS", "MSGBOX", "OPEN", "PREEMPT", "PRIORITY", "QUEUE",
    "READ", "RELEASE", "REMOVE", "RETURN", "SAVAIL", "SAVEVALUE", "SAVEVALUE_MAS", "SAVEVALUE_MENOS", "SCAN",
    "SEIZE", "SELECT", "SPLIT", "SUNAVAIL", "TABULATE", "TERMINATE", "TEST", "TRANSFER", "TYPE", "UNLINK",
    "WRITE"};
}  // namespace

int32_t BuscarTipoBloque(std::string_view nombre) {
  for (size_t i = 0; i < std::size(kNombresBloque); ++i)
    if (strLike(nombre, kNombresBloque[i])) return static_cast<int32_t>(i + 1);
  return 0;
}

bool EsNombreBloqueFuente(std::string_view palabra) {
  int32_t t = BuscarTipoBloque(palabra);
  return t != 0 && t != B_ASSIGN_MAS && t != B_ASSIGN_MENOS && t != B_MSAVEVALUE_MAS && t != B_MSAVEVALUE_MENOS &&
         t != B_SAVEVALUE_MAS && t != B_SAVEVALUE_MENOS;
}

TOperador DecodificarOperador(std::string_view texto) {
  // ORDER MATTERS: as TOperador from kE to kR.
  static constexpr std::string_view kNombres[] = {"E",  "G",   "GE", "L",   "LE",  "NE",  "FNV", "FV",  "I",
                                                  "NI", "NU",  "U",  "LR",  "LS",  "SE",  "SNE", "SF",  "SNF",
                                                  "SNV", "SV", "M",  "NM",  "MAX", "MIN", "S",   "R"};
  static_assert(std::size(kNombres) == static_cast<size_t>(TOperador::kOtro) - 1);
  if (texto.empty()) return TOperador::kNinguno;
  for (size_t i = 0; i < std::size(kNombres); ++i)
    if (texto == kNombres[i]) return static_cast<TOperador>(i + 1);
  return TOperador::kOtro;
}

void TBloque::GenerarBloque(std::string_view texto) {
  const std::vector<std::string> campos = DividirOperandos(texto);
  for (size_t i = 0; i < campos.size() && i < operandos.size(); ++i) {
    const std::string campo = trim(campos[i]);
    if (campo.empty()) continue;
    operandos[i].InsertarParametro(campo);
    presente[i] = true;
  }
  texto_slot = operador_condicional;
  operador_condicional = upperCase(operador_condicional);
  operador = DecodificarOperador(operador_condicional);
}

}  // namespace kavrel
