#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel {

// One list of symbolic names of an entity kind. Names are stored upper-cased
// and cut to 40 characters (UTF-8 characters, not bytes: two names that agree
// in their first 40 characters are one entity); an entry's place (1..kCapacidad) is
// its number, and entries are never removed. The value is the EQU value in
// the EQU list, the block number in the label list, 0 elsewhere.
class TEntidades {
 public:
  static constexpr int kCapacidad = 1000000;
  static constexpr size_t kLargoNombre = 40;

  // Appends a name; answers its number, or 0 when the list is full.
  int Insertar(std::string_view nombre) { return InsertarValor(nombre, 0); }
  int InsertarValor(std::string_view nombre, int32_t valor);

  // Number of the first entry with this name (any case), 0 when none.
  int GetIdEntidad(std::string_view nombre) const;
  int32_t GetValorEntidad(std::string_view nombre) const;
  // The k-th name (1-based), empty beyond the last entry.
  std::string GetNombreEntidad(int k) const;

  int posicion() const { return static_cast<int>(lista_.size()); }

  // The tail of the message for a full list: " (el límite es N)".
  static std::string TextoLimite();

 private:
  // An entry: where its upper-cased name lies in texto_, and its value.
  // Twelve bytes an entry, the names one after another: a list of thousands
  // of short names costs little more than their text.
  struct TEntrada {
    uint32_t inicio;
    uint32_t largo;
    int32_t valor;
  };
  static_assert(uint64_t{kCapacidad} * kLargoNombre * 4 < (uint64_t{1} << 32));
  std::string_view Nombre(int lugar) const {
    const TEntrada& e = lista_[static_cast<size_t>(lugar) - 1];
    return std::string_view(texto_).substr(e.inicio, e.largo);
  }
  // The name as it counts: cut to kLargoNombre characters (still any case).
  static std::string_view Clave(std::string_view nombre);
  // Hash ignoring ASCII case, so that a name is looked up as written.
  static uint32_t Hash(std::string_view clave);
  // Place in `huecos_` of the name's first entry, or of the free slot where
  // it would go.
  size_t Hueco(std::string_view clave, uint32_t hash) const;
  void Agrandar();

  std::string texto_;
  std::vector<TEntrada> lista_;
  // Open addressing over the entries: the hash's low half and the entry's
  // place, place 0 for a free slot. At most half full, a power of two.
  struct THueco {
    uint32_t hash = 0;
    uint32_t lugar = 0;
  };
  std::vector<THueco> huecos_;
};

}  // namespace kavrel
