/*
 * Builds the cell index over ordered xs that PrimeroNoMenor starts from, and the plain bisection
 * it falls back on.
 */
#include "simulator/engine/entities/funcion.h"

#include <algorithm>
#include <cmath>

namespace kavrel {

void TFuncion::Guiar() {
  guia.clear();
  escala_guia = 0;
  // Left empty unless the xs are ordered, at least two, and span a positive finite width; the
  // search then bisects.
  if (!ordenada || xs.size() < 2 || !(xs.back() > xs.front()) || !std::isfinite(xs.back() - xs.front())) return;
  // Four cells per point, up to 4096: ten points give forty cells.
  const size_t celdas = std::min<size_t>(4 * xs.size(), 4096);
  escala_guia = static_cast<double>(celdas) / (xs.back() - xs.front());
  guia.resize(celdas);
  x_primero_ = xs.front();
  x_ultimo_ = xs.back();
  ultima_celda_ = static_cast<uint32_t>(celdas - 1);
  for (size_t k = 0; k < celdas; ++k) {
    const double inicio = xs.front() + static_cast<double>(k) / escala_guia;
    guia[k] = static_cast<uint32_t>(std::lower_bound(xs.begin(), xs.end(), inicio) - xs.begin());
  }
}

size_t TFuncion::PrimeroNoMenorSinGuia(double v) const {
  // NaN, like any value not above the first x, finds the first point.
  return static_cast<size_t>(std::lower_bound(xs.begin(), xs.end(), v) - xs.begin());
}

}  // namespace kavrel
