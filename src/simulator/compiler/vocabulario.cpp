#include "simulator/compiler/vocabulario.h"

#include <algorithm>
#include <compare>
#include <utility>

#include "simulator/compiler/compiler_tables.h"

namespace kavrel {

namespace {

// A word of at most sixteen bytes, upper-cased and packed big-endian into two
// integers padded with zeros: keys compare as the words do, so each table is
// searched by halves without string compares.
struct TClave {
  uint64_t alto = 0, bajo = 0;
  auto operator<=>(const TClave&) const = default;
};
inline constexpr size_t kLargoClave = 16;

constexpr TClave Empaquetar(std::string_view w) {
  TClave k;
  for (size_t i = 0; i < kLargoClave; ++i) {
    const uint64_t c = i < w.size() ? static_cast<unsigned char>(Mayuscula(w[i])) : 0;
    if (i < 8) k.alto = k.alto << 8 | c;
    else k.bajo = k.bajo << 8 | c;
  }
  return k;
}

// The words of one lookup with the value each answers, sorted by key at
// compile time.
template <size_t N>
struct TIndice {
  struct TEntrada {
    TClave clave;
    size_t largo = 0;
    int valor = 0;
  };
  std::array<TEntrada, N> entradas{};
  size_t cantidad = 0;

  constexpr void Poner(std::string_view palabra, int valor) {
    if (!palabra.empty()) entradas[cantidad++] = {Empaquetar(palabra), palabra.size(), valor};
  }
  constexpr TIndice& Ordenar() {
    std::sort(entradas.begin(), entradas.begin() + static_cast<std::ptrdiff_t>(cantidad),
              [](const TEntrada& a, const TEntrada& b) { return a.clave < b.clave; });
    return *this;
  }
  constexpr bool SinRepetidas() const {
    for (size_t i = 0; i < cantidad; ++i)
      if (entradas[i].largo > kLargoClave || (i > 0 && entradas[i - 1].clave == entradas[i].clave)) return false;
    return true;
  }
  // The value of `palabra` (any case), `ausente` when it is none of the words.
  int Buscar(std::string_view palabra, int ausente) const {
    if (palabra.empty() || palabra.size() > kLargoClave) return ausente;
    const TClave k = Empaquetar(palabra);
    const auto fin = entradas.begin() + static_cast<std::ptrdiff_t>(cantidad);
    const auto it = std::lower_bound(entradas.begin(), fin, k,
                                     [](const TEntrada& e, const TClave& c) { return e.clave < c; });
    // A zero byte in the word would pad like the end of a shorter word.
    if (it == fin || it->clave != k || it->largo != palabra.size()) return ausente;
    return it->valor;
  }
};

// The index of one table: `entrada` gives the word (empty: left out) and
// the value of each row, given the row and its place.
template <typename T, size_t N, typename F>
constexpr TIndice<N> Indexar(const std::array<T, N>& tabla, F entrada) {
  TIndice<N> ix;
  for (size_t i = 0; i < N; ++i) {
    const auto [palabra, valor] = entrada(tabla[i], static_cast<int>(i));
    ix.Poner(palabra, valor);
  }
  return ix.Ordenar();
}

using TPalabraValor = std::pair<std::string_view, int>;

constexpr auto kIndiceSentencias =
    Indexar(kNombresSentencia, [](std::string_view s, int i) { return TPalabraValor{s, i + 1}; });
constexpr auto kIndiceBloquesFuente = Indexar(kPalabrasBloque, [](const TPalabraBloque& b, int) {
  return TPalabraValor{b.fuente != 0 ? b.nombre : std::string_view(), b.fuente};
});
constexpr auto kIndiceBloquesCompilados =
    Indexar(kPalabrasBloque, [](const TPalabraBloque& b, int) { return TPalabraValor{b.nombre, b.codigo}; });
constexpr auto kIndiceCodigosSna =
    Indexar(kPalabrasSna, [](const TPalabraSna& s, int) { return TPalabraValor{s.codigo, s.id}; });
constexpr auto kIndiceSnasCompiladas =
    Indexar(kPalabrasSna, [](const TPalabraSna& s, int) { return TPalabraValor{s.compilado, s.kind}; });
constexpr auto kIndiceOperadores =
    Indexar(kPalabrasOperador, [](const TPalabraOperador& o, int i) { return TPalabraValor{o.palabra, i}; });

static_assert(kIndiceSentencias.SinRepetidas() && kIndiceBloquesFuente.SinRepetidas() &&
              kIndiceBloquesCompilados.SinRepetidas() && kIndiceCodigosSna.SinRepetidas() &&
              kIndiceSnasCompiladas.SinRepetidas() && kIndiceOperadores.SinRepetidas());

constexpr std::string_view kPrefijoSna = "SNA_";

}  // namespace

int GetSentenciaID(std::string_view word) { return kIndiceSentencias.Buscar(word, -1); }

int GetBloqueID(std::string_view word) { return kIndiceBloquesFuente.Buscar(word, -1); }

std::string_view NombreBloque(int id) {
  for (const TPalabraBloque& b : kPalabrasBloque)
    if (b.fuente == id && id != 0) return b.nombre;
  return std::string_view();
}

int32_t BuscarTipoBloque(std::string_view nombre) { return kIndiceBloquesCompilados.Buscar(nombre, 0); }

int GetTokenSNA(std::string_view code) { return kIndiceCodigosSna.Buscar(code, -1); }

int32_t BuscarSnaKind(std::string_view palabra) {
  if (palabra.size() <= kPrefijoSna.size()) return -1;
  for (size_t i = 0; i < kPrefijoSna.size(); ++i)
    if (Mayuscula(palabra[i]) != kPrefijoSna[i]) return -1;
  return kIndiceSnasCompiladas.Buscar(palabra.substr(kPrefijoSna.size()), -1);
}

bool OperadorAdmitido(std::string_view word, TUsoOperador uso) {
  const int k = kIndiceOperadores.Buscar(word, -1);
  return k >= 0 && (kPalabrasOperador[static_cast<size_t>(k)].usos & uso) != 0;
}

TOperador DecodificarOperador(std::string_view texto) {
  if (texto.empty()) return TOperador::kNinguno;
  const int k = kIndiceOperadores.Buscar(texto, -1);
  return k < 0 ? TOperador::kOtro : kPalabrasOperador[static_cast<size_t>(k)].operador;
}

}  // namespace kavrel
