/*
 * Fills a block from its compiled operand text: each non-empty comma field becomes an operand and
 * marks it present, and the conditional-operator slot is kept as written, upper-cased and decoded.
 */
#include "simulator/engine/blocks/bloque.h"

#include "common/text_utils.h"
#include "simulator/compiler/compiled_program_reader.h"

namespace kavrel {

void TBloque::GenerarBloque(std::string_view texto) {
  const std::vector<std::string> campos = DividirOperandos(texto);
  // Fields beyond the 8 operand slots are ignored, and an empty field leaves that operand absent,
  // so Tiene(i) stays false for it.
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
