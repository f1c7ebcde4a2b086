#include "simulator/compiler/entidades.h"

#include "common/text_utils.h"

namespace kavrel {

namespace {

// Bytes of the first `caracteres` characters of a UTF-8 text, so that a cut
// never splits a character. A byte that starts no valid sequence counts as one
// character, which keeps the cut within four bytes a character.
size_t BytesDeCaracteres(std::string_view texto, size_t caracteres) {
  auto continuacion = [&](size_t i) {
    return i < texto.size() && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80;
  };
  size_t pos = 0;
  for (size_t c = 0; c < caracteres && pos < texto.size(); ++c) {
    const unsigned char b = static_cast<unsigned char>(texto[pos]);
    size_t largo = 1;
    if (b >= 0xC2 && b <= 0xDF) largo = 2;
    else if (b >= 0xE0 && b <= 0xEF) largo = 3;
    else if (b >= 0xF0 && b <= 0xF4) largo = 4;
    size_t fin = pos + 1;
    while (fin < pos + largo && continuacion(fin)) ++fin;
    pos = fin == pos + largo ? fin : pos + 1;
  }
  return pos;
}

}  // namespace

std::string TEntidades::Clave(std::string_view nombre) {
  return upperCase(nombre.substr(0, BytesDeCaracteres(nombre, kLargoNombre)));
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
