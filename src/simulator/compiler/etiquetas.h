#pragma once

#include <cstdint>
#include <string_view>

#include "simulator/compiler/entidades.h"

namespace kavrel {

// Block labels with the number of the block they name. A label defined twice
// is registered twice; lookups find the first definition.
class TEtiquetas {
 public:
  // Answers the label's place, 0 when the list is full.
  int Insertar(std::string_view etiqueta, int32_t bloque) { return lista_.InsertarValor(etiqueta, bloque); }
  // Block number of the label, 0 when it is no label.
  int32_t GetNroBloque(std::string_view etiqueta) const { return lista_.GetValorEntidad(etiqueta); }
  bool Existe(std::string_view etiqueta) const { return lista_.GetIdEntidad(etiqueta) != 0; }

 private:
  TEntidades lista_;
};

}  // namespace kavrel
