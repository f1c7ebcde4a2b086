#include "simulator/compiler/entidades.h"

#include "common/text_utils.h"
#include "simulator/compiler/compiler_tables.h"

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

std::string_view TEntidades::Clave(std::string_view nombre) {
  return nombre.substr(0, BytesDeCaracteres(nombre, kLargoNombre));
}

size_t TEntidades::THashSinCaso::operator()(std::string_view s) const noexcept {
  uint64_t h = 14695981039346656037ull;  // FNV-1a over the upper-cased bytes
  for (char c : s) h = (h ^ static_cast<unsigned char>(Mayuscula(c))) * 1099511628211ull;
  return static_cast<size_t>(h);
}

bool TEntidades::TIgualSinCaso::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Mayuscula(a[i]) != Mayuscula(b[i])) return false;
  return true;
}

int TEntidades::InsertarValor(std::string_view nombre, int32_t valor) {
  if (posicion() >= kCapacidad) return 0;
  std::string clave = upperCase(Clave(nombre));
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
