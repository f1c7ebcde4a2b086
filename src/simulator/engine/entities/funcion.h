#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "simulator/engine/kernel/retry_links.h"
#include "simulator/engine/blocks/parametro.h"

namespace kavrel {

// The value at v on the segment from (xa, ya) to (xi, yi), xa <= v <= xi; a
// vertical segment gives its upper end.
inline double InterpolarSegmento(double xa, double ya, double xi, double yi, double v) {
  return xi == xa ? yi : ya + (yi - ya) * (v - xa) / (xi - xa);
}

struct TFuncion {
  int32_t id_funcion = 0;
  TParametro argumento;
  int32_t tipo_funcion = 0;  // 1 C, 2 D, 3 E, 4 L, 5 M
  int32_t cantidad_lista = 0;
  std::vector<std::pair<TParametro, TParametro>> lista_pares;
  // When every point is a plain number (the usual case) the points are read
  // once at load into these arrays; `ordenada` when the x's never decrease,
  // so the first x not below the argument is found by bisection.
  bool constante = false;
  bool ordenada = false;
  std::vector<double> xs, ys;
  std::vector<double> ys_truncadas;  // the ys toward zero, for the function read as a whole number
  // The usual case, settled at load: a continuous function of a random
  // number over constant ordered points, interpolated at once.
  bool continua_de_rn = false;
  // For ordered points: the span of the xs cut into equal cells, each with
  // the first point not below the cell's start, so that the search starts
  // next to its answer.
  std::vector<uint32_t> guia;
  double escala_guia = 0;
  // Read once by Guiar for the search: the first and last x and the last cell.
  double x_primero_ = 0, x_ultimo_ = 0;
  uint32_t ultima_celda_ = 0;

  // Builds `guia` once the ordered xs are in place.
  void Guiar();
  // The place of the first ordered x not below v (xs.size() when none is),
  // as std::lower_bound finds it.
  size_t PrimeroNoMenor(double v) const;  // inline below
  size_t PrimeroNoMenorSinGuia(double v) const;
  // A continuous function's value at v from its constant ordered points (at
  // least one), interpolated between the two around v; kEntero reads the
  // points' values and the result toward zero.
  template <bool kEntero = false>
  double Interpolar(double v) const;  // inline below
  TRetryLinks retry_chain;
  bool en_evaluacion = false;  // set while its value is being computed: a re-entry is a recursive definition
};

template <bool kEntero>
inline double TFuncion::Interpolar(double v) const {
  const std::vector<double>& y = kEntero ? ys_truncadas : ys;
  const size_t np = xs.size();
  const size_t i = PrimeroNoMenor(v);
  if (i == 0) return y[0];
  if (i >= np) return y[np - 1];
  const double xi = xs[i], xa = xs[i - 1];
  if (v == xi) return y[i];
  const double r = InterpolarSegmento(xa, y[i - 1], xi, y[i], v);
  return kEntero ? std::trunc(r) : r;
}

inline size_t TFuncion::PrimeroNoMenor(double v) const {
  const size_t np = xs.size();
  if (guia.empty() || !(v > x_primero_)) return PrimeroNoMenorSinGuia(v);
  if (v > x_ultimo_) return np;
  // Within the span, so the cell is 0 ... guia.size(): it fits a 32-bit conversion.
  const auto celda = static_cast<uint32_t>(static_cast<int32_t>((v - x_primero_) * escala_guia));
  size_t i = guia[std::min(celda, ultima_celda_)];
  // The cell's start is rounded: walk back over what it overshot, then on to
  // the answer. Both walks are short, usually empty.
  while (i > 0 && xs[i - 1] >= v) --i;
  while (i < np && xs[i] < v) ++i;
  return i;
}

}  // namespace kavrel
