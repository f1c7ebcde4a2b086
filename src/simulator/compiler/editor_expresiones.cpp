// TEditor: translation of VARIABLE, FVARIABLE, BVARIABLE and EQU expressions.
#include "simulator/compiler/editor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>
#include <vector>

#include "common/text_utils.h"
#include "simulator/compiler/compiler_tables.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

namespace {

void ReemplazarTodo(std::string& texto, std::string_view de, std::string_view a) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), a);
    pos += a.size();
  }
}

// The characters that end a token of an expression (besides the blank).
constexpr std::string_view kOperadores = "#%&()+-/<=>?@\\^|~";

// An entity whose value is computed from other values: a variable (VARIABLE
// and FVARIABLE share one numbering), a Boolean variable, a function or an
// EQU name; `numero` is -k for the k-th name of its list.
struct TDefinicion {
  TSeccion kind;
  int numero;
  bool operator<(const TDefinicion& o) const { return std::pair(kind, numero) < std::pair(o.kind, o.numero); }
};

// The kinds of SNA texts that read such an entity.
bool KindDeDefinicion(std::string_view sna, TSeccion& kind) {
  switch (BuscarSnaKind(sna)) {
    case SNA_V: kind = TSeccion::Variables; return true;
    case SNA_BV: kind = TSeccion::BVariables; return true;
    case SNA_FN: kind = TSeccion::Funciones; return true;
    case SNA_EQU: kind = TSeccion::Equs; return true;
    default: return false;
  }
}

bool Entero(std::string_view texto, int& v) {
  auto [ptr, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  return !texto.empty() && ec == std::errc() && ptr == texto.data() + texto.size();
}

// Every variable, Boolean variable, function or EQU that a compiled text reads:
// each SNA kind word of those kinds followed by an entity number. An indirect
// reference (a kind followed by another kind) names no entity and is left out.
std::vector<TDefinicion> Referencias(std::string_view texto) {
  std::vector<std::string_view> palabras;
  size_t pos = 0;
  while (pos < texto.size()) {
    size_t fin = texto.find_first_of(" []/,", pos);
    if (fin == std::string_view::npos) fin = texto.size();
    if (fin > pos) palabras.push_back(texto.substr(pos, fin - pos));
    pos = fin + 1;
  }
  std::vector<TDefinicion> out;
  for (size_t i = 0; i + 1 < palabras.size(); ++i) {
    TDefinicion d{};
    if (KindDeDefinicion(palabras[i], d.kind) && Entero(palabras[i + 1], d.numero)) out.push_back(d);
  }
  return out;
}

}  // namespace

void TEditor::RevisarDefinicionesRecursivas(std::string_view registros) {
  // What each definition reads: the expression of a variable or an EQU, the
  // argument and the y values of a function (a y value is read only when its
  // point is chosen, but then its evaluation would never end either).
  struct TNodo {
    TDefinicion def;
    int linea;
    std::vector<TDefinicion> lee;
  };
  std::vector<TNodo> nodos;
  std::map<TDefinicion, size_t> indice;
  CadaLinea(registros, [&](std::string_view r) {
    // "line,NAME,id,rest": the rest is the expression, or the function's
    // argument, type and points.
    std::string_view campos[3];
    size_t pos = 0;
    bool completo = true;
    for (auto& campo : campos) {
      size_t coma = r.find(',', pos);
      if (coma == std::string::npos) {
        completo = false;
        break;
      }
      campo = r.substr(pos, coma - pos);
      pos = coma + 1;
    }
    TDefinicion d{};
    int linea = 0;
    if (!completo || !Entero(campos[0], linea) || !Entero(campos[2], d.numero)) return;
    switch (GetSentenciaID(campos[1])) {
      case kVariable: case kFVariable: d.kind = TSeccion::Variables; break;
      case kBVariable: d.kind = TSeccion::BVariables; break;
      case kEqu: d.kind = TSeccion::Equs; break;
      case kFunction: d.kind = TSeccion::Funciones; break;
      default: return;
    }
    auto [it, nuevo] = indice.emplace(d, nodos.size());
    if (nuevo) nodos.push_back({d, linea, {}});
    auto lee = Referencias(r.substr(pos));
    auto& destino = nodos[it->second].lee;
    destino.insert(destino.end(), lee.begin(), lee.end());
  });

  // Strongly connected components (Tarjan's algorithm, with an explicit
  // stack: a long chain of definitions must not exhaust the call stack).
  const size_t n = nodos.size();
  std::vector<std::vector<size_t>> aristas(n);
  std::vector<bool> bucle(n, false);
  for (size_t i = 0; i < n; ++i)
    for (const TDefinicion& d : nodos[i].lee)
      if (auto it = indice.find(d); it != indice.end()) {
        aristas[i].push_back(it->second);
        if (it->second == i) bucle[i] = true;
      }
  constexpr size_t kSinVisitar = static_cast<size_t>(-1);
  std::vector<size_t> orden(n, kSinVisitar), bajo(n, 0), componente(n, 0), tamano;
  std::vector<bool> enPila(n, false);
  std::vector<size_t> pila;
  std::vector<std::pair<size_t, size_t>> llamadas;  // node, next edge to follow
  size_t contador = 0;
  for (size_t raiz = 0; raiz < n; ++raiz) {
    if (orden[raiz] != kSinVisitar) continue;
    llamadas.push_back({raiz, 0});
    while (!llamadas.empty()) {
      auto& [v, e] = llamadas.back();
      if (e == 0 && orden[v] == kSinVisitar) {
        orden[v] = bajo[v] = contador++;
        pila.push_back(v);
        enPila[v] = true;
      }
      if (e < aristas[v].size()) {
        size_t w = aristas[v][e++];
        if (orden[w] == kSinVisitar) llamadas.push_back({w, 0});
        else if (enPila[w]) bajo[v] = std::min(bajo[v], orden[w]);
        continue;
      }
      if (bajo[v] == orden[v]) {
        size_t w;
        do {
          w = pila.back();
          pila.pop_back();
          enPila[w] = false;
          componente[w] = tamano.size();
        } while (w != v);
        tamano.push_back(0);
      }
      size_t hecho = v;
      llamadas.pop_back();
      if (!llamadas.empty()) bajo[llamadas.back().first] = std::min(bajo[llamadas.back().first], bajo[hecho]);
    }
  }
  for (size_t i = 0; i < n; ++i) ++tamano[componente[i]];

  for (size_t i = 0; i < n; ++i) {
    if (tamano[componente[i]] < 2 && !bucle[i]) continue;
    const TDefinicion& d = nodos[i].def;
    std::string nombre = d.numero < 0 ? Lista(d.kind).GetNombreEntidad(-d.numero) : std::to_string(d.numero);
    Error(nodos[i].linea, " -> Definición recursiva de " + nombre + ".");
  }
}

std::string TEditor::TraducirExpresion(std::string_view fuente) {
  std::string texto = upperCase(trim(fuente));
  // ORDER MATTERS: the replacements are applied in this order.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kPalabras = {{
      {"'AND'", "&"}, {"'OR'", "|"}, {"'NOT'", "NO"}, {"'E'", "="}, {"'G'", ">"},
      {"'L'", "<"},   {"'GE'", "%"}, {"'LE'", "?"},   {"'NE'", "~"}}};
  for (const auto& [de, a] : kPalabras) ReemplazarTodo(texto, de, a);
  return texto;
}

std::string TEditor::AnalizarExpresion(std::string_view entrada) {
  std::string texto = upperCase(trim(entrada));
  std::string resultado;
  size_t pos = 0;
  while (pos < texto.size()) {
    size_t d = pos;
    while (d < texto.size() && texto[d] != ' ' && kOperadores.find(texto[d]) == std::string_view::npos) ++d;
    if (d == pos) {
      if (texto[d] != ' ') resultado += texto[d];
      ++pos;
      continue;
    }
    std::string token = trim(std::string_view(texto).substr(pos, d - pos));
    if (EsNumerico(token) || GetFuncionID(token) > 0) {
      resultado += token;
    } else {
      resultado += " [" + ConvertirSNA(token) + "] ";
    }
    if (d < texto.size() && texto[d] != ' ') resultado += texto[d];
    pos = d + 1;
  }
  return resultado;
}

std::string TEditor::ReemplazarSNAExpresion(std::string_view expresion) {
  std::string out;
  size_t pos = 0;
  while (pos < expresion.size()) {
    size_t abre = expresion.find('[', pos);
    if (abre == std::string_view::npos) break;
    size_t cierra = expresion.find(']', abre);
    if (cierra == std::string_view::npos) break;
    out.append(expresion.substr(pos, abre - pos));
    out += '1';
    pos = cierra + 1;
  }
  out.append(expresion.substr(std::min(pos, expresion.size())));
  return out;
}

}  // namespace kavrel
