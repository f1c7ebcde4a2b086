/*
 * Keeps the names of one entity kind, each numbered by its position from 1, with a
 * case-insensitive lookup by name. Names are cut to kLargoNombre characters, upper-cased through
 * Mayuscula and appended to one text buffer. lista_ records each name's offset, length and value.
 * The open-addressing table huecos_ maps a name's hash to its position, where 0 marks an empty
 * slot. Lookups apply the same cut, so two names sharing their first kLargoNombre characters are
 * the same entity.
 */
#include "simulator/compiler/entidades.h"

#include <algorithm>

#include "simulator/compiler/compiler_tables.h"

namespace kavrel {

namespace {

// Bytes of the first `caracteres` characters of a UTF-8 text, so that a cut
// never splits a character. A byte that starts no valid sequence counts as one
// character, which keeps the cut within four bytes a character.
size_t BytesDeCaracteres(std::string_view texto, size_t caracteres) {
  // For example, "ñA" cut at one character gives 2 bytes. A lead byte whose continuation bytes are
  // missing advances only one byte.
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
  // A text of at most kLargoNombre bytes cannot exceed that many characters, so it needs no cut.
  if (nombre.size() <= kLargoNombre) return nombre;  // no more characters than bytes
  return nombre.substr(0, BytesDeCaracteres(nombre, kLargoNombre));
}

uint32_t TEntidades::Hash(std::string_view clave) {
  uint32_t h = 2166136261u;  // FNV-1a over the upper-cased bytes
  for (char c : clave) h = (h ^ static_cast<unsigned char>(Mayuscula(c))) * 16777619u;
  return h;
}

// Uses linear probing. It returns the slot holding the name, or the first empty slot after it. The
// stored hash is compared before the upper-cased text. The loop ends because the table is never
// more than half full.
size_t TEntidades::Hueco(std::string_view clave, uint32_t hash) const {
  const size_t mascara = huecos_.size() - 1;
  const uint32_t corto = hash;
  for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
    const THueco& h = huecos_[i];
    if (h.lugar == 0) return i;
    if (h.hash != corto) continue;
    const std::string_view nombre = Nombre(h.lugar);
    if (nombre.size() == clave.size() &&
        std::equal(nombre.begin(), nombre.end(), clave.begin(), [](char a, char b) { return a == Mayuscula(b); }))
      return i;
  }
}

// Starts at 16 slots and doubles, which keeps the size a power of two for the mask. Entries are
// reinserted by their stored hash without being rehashed.
void TEntidades::Agrandar() {
  std::vector<THueco> viejos = std::move(huecos_);
  huecos_.assign(viejos.empty() ? 16 : viejos.size() * 2, THueco{});
  const size_t mascara = huecos_.size() - 1;
  for (const THueco& h : viejos) {
    if (h.lugar == 0) continue;
    size_t i = h.hash & mascara;
    while (huecos_[i].lugar != 0) i = (i + 1) & mascara;
    huecos_[i] = h;
  }
}

int TEntidades::InsertarValor(std::string_view nombre, int32_t valor) {
  if (posicion() >= kCapacidad) return 0;
  // Growing before each insertion keeps at most half the slots full, so Hueco always finds an
  // empty one.
  if (2 * (lista_.size() + 1) > huecos_.size()) Agrandar();
  const std::string_view clave = Clave(nombre);
  const uint32_t hash = Hash(clave);
  const size_t inicio = texto_.size();
  for (char c : clave) texto_ += Mayuscula(c);
  lista_.push_back({static_cast<uint32_t>(inicio), static_cast<uint32_t>(clave.size()), valor});
  THueco& h = huecos_[Hueco(clave, hash)];
  // A repeated name keeps its first entry.
  if (h.lugar == 0) h = {hash, static_cast<uint32_t>(posicion())};
  return posicion();
}

std::string TEntidades::TextoLimite() { return " (el límite es " + std::to_string(kCapacidad) + ")"; }

int TEntidades::GetIdEntidad(std::string_view nombre) const {
  // Before the first insertion the table is empty, and every lookup gives 0.
  if (huecos_.empty()) return 0;
  const std::string_view clave = Clave(nombre);
  return static_cast<int>(huecos_[Hueco(clave, Hash(clave))].lugar);
}

int32_t TEntidades::GetValorEntidad(std::string_view nombre) const {
  int k = GetIdEntidad(nombre);
  // k counts from 1, and lista_ from 0.
  return k == 0 ? 0 : lista_[static_cast<size_t>(k) - 1].valor;
}

std::string TEntidades::GetNombreEntidad(int k) const {
  // Any number outside 1 to posicion() yields an empty string.
  return k >= 1 && k <= posicion() ? std::string(Nombre(k)) : std::string();
}

}  // namespace kavrel
