#include "simulator/engine/entities/funcion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace kavrel {
namespace {

// The guided search must find exactly what std::lower_bound finds, on the
// points' own values, between and beyond them, with repeated xs, and for a
// span whose cells do not fall on the points.
TEST(TFuncion, GuidedSearchFindsWhatLowerBoundFinds) {
  std::mt19937 g(7);
  for (int caso = 0; caso < 2000; ++caso) {
    TFuncion f;
    const size_t n = 2 + g() % 40;
    for (size_t i = 0; i < n; ++i) f.xs.push_back(static_cast<double>(g() % 50) / 7.0 - 3.0);
    std::sort(f.xs.begin(), f.xs.end());
    f.ordenada = true;
    f.Guiar();
    for (int k = 0; k < 40; ++k) {
      double v = static_cast<double>(static_cast<int>(g() % 500) - 50) / 70.0 - 3.0;
      if (k == 0) v = f.xs.front();
      if (k == 1) v = f.xs.back();
      if (k == 2) v = f.xs[g() % n];
      if (k == 3) v = std::nextafter(f.xs.back(), -1e9);
      if (k == 4) v = NAN;
      const auto esperado = static_cast<size_t>(std::lower_bound(f.xs.begin(), f.xs.end(), v) - f.xs.begin());
      ASSERT_EQ(f.PrimeroNoMenor(v), esperado) << "caso " << caso << ", v = " << v;
    }
  }
}

// A continuous function read as a whole number interpolates between its
// points' values taken toward zero, then takes the result toward zero; read
// as a number it interpolates the values as they stand.
TEST(TFuncion, InterpolatesItsValuesOrTheirWholeParts) {
  TFuncion f;
  f.xs = {0, 1, 2};
  f.ys = {0.5, 10.5, -3.7};
  f.ys_truncadas = {0, 10, -3};
  f.ordenada = true;
  f.Guiar();
  struct Caso {
    double v, numero, entero;
  } casos[] = {
      {-1, 0.5, 0},    // before the first point
      {0, 0.5, 0},     // on a point
      {0.25, 3.0, 2},  // 0 + 10 * 0.25, not the 3 of the value as it stands
      {1, 10.5, 10},
      {1.5, 3.4, 3},   // 10 - 13 * 0.5 = 3.5 toward zero
      {1.9, -2.28, -1},  // 10 - 13 * 0.9 = -1.7 toward zero, not the -2 of -2.28
      {5, -3.7, -3},   // beyond the last point
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.v);
    EXPECT_NEAR(f.Interpolar(c.v), c.numero, 1e-12);
    EXPECT_EQ(f.Interpolar<true>(c.v), c.entero);
  }
}

}  // namespace
}  // namespace kavrel
