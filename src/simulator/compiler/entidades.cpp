#include "simulator/compiler/entidades.h"

#include "common/text_utils.h"

namespace kavrel {

std::string TEntidades::Clave(std::string_view nombre) {
  return upperCase(nombre.substr(0, std::min(nombre.size(), kLargoNombre)));
}

int TEntidades::InsertarValor(std::string_view nombre, int32_t valor) {
  if (posicion() >= kCapacidad) return 0;
  std::string clave = Clave(nombre);
  lista_.push_back({clave, valor});
  indice_.emplace(std::move(clave), posicion());  // keeps the first entry of a repeated name
  return posicion();
}

int TEntidades::GetIdEntidad(std::string_view nombre) const {
  auto it = indice_.find(Clave(nombre));
  return it == indice_.end() ? 0 : it->second;
}

int32_t TEntidades::GetValorEntidad(std::string_view nombre) const {
  int k = GetIdEntidad(nombre);
  return k == 0 ? 0 : lista_[k - 1].valor;
}

std::string TEntidades::GetNombreEntidad(int k) const {
  return k >= 1 && k <= posicion() ? lista_[k - 1].nombre : std::string();
}

}  // namespace kavrel
