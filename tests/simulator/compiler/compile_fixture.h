#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/editor.h"

namespace kavrel::test {

// One compilation, cut into the parts tests look at.
struct TCompilado {
  std::vector<std::string> lineas;      // the whole compiled program
  std::vector<std::string> sentencias;  // records under "//SENTENCIAS"
  std::vector<std::string> bloques;     // records under "//BLOQUES"
  std::vector<std::string> errores;
  std::vector<std::string> warnings;
  TResultadoCompilacion resultado;

  // The names listed under one marker.
  std::vector<std::string> Nombres(std::string_view marcador) const {
    auto it = std::find(lineas.begin(), lineas.end(), marcador);
    std::vector<std::string> out;
    if (it == lineas.end()) return out;
    for (++it; it != lineas.end() && it->rfind("//", 0) != 0; ++it) out.push_back(*it);
    return out;
  }
};

inline TCompilado Compilar(std::string_view fuente) {
  TCompilado c;
  TEditor ed;
  c.resultado = ed.Compilar(fuente);
  c.lineas = DividirLineas(c.resultado.programa);
  c.errores = ed.detalle_errores();
  c.warnings = ed.detalle_warnings();
  auto s = std::find(c.lineas.begin(), c.lineas.end(), "//SENTENCIAS");
  auto b = std::find(c.lineas.begin(), c.lineas.end(), "//BLOQUES");
  if (s != c.lineas.end() && b != c.lineas.end()) {
    c.sentencias.assign(s + 1, b);
    c.bloques.assign(b + 1, c.lineas.end());
  }
  return c;
}

// "Error en linea " + the line right-aligned in five + the text.
inline std::string Err(int linea, std::string_view texto) {
  std::string n = std::to_string(linea);
  return "Error en linea " + std::string(n.size() < 5 ? 5 - n.size() : 0, ' ') + n + std::string(texto);
}

}  // namespace kavrel::test
