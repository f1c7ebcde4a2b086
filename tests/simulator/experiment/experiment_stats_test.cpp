/*
 * Checks the accumulator of mean and sample deviation, and the Student t quantile and distribution
 * functions that give confidence half-widths.
 */
#include "simulator/experiment/experiment_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrel {
namespace {

TEST(TAcumulador, MeanAndSampleDeviationStayExactFarFromZero) {
  // 2 4 4 4 5 5 7 9: mean 5, sum of squared deviations 32, s^2 = 32/7.
  for (const double desplazamiento : {0.0, 1e9}) {
    SCOPED_TRACE(desplazamiento);
    TAcumulador a;
    for (const double x : {2, 4, 4, 4, 5, 5, 7, 9}) a.Agregar(x + desplazamiento);
    EXPECT_EQ(a.N(), 8);
    EXPECT_DOUBLE_EQ(a.Media(), 5 + desplazamiento);
    EXPECT_NEAR(a.Desviacion(), std::sqrt(32.0 / 7.0), 1e-6);
    // t(0.975, 7) = 2.36462425159278
    EXPECT_NEAR(a.SemiAmplitud(0.95), 2.36462425159278 * std::sqrt(32.0 / 7.0) / std::sqrt(8.0), 1e-6);
  }
}

TEST(TAcumulador, BelowTwoValuesDeviationAndHalfWidthAreUndefined) {
  // One value has no sample deviation, so both results are NaN; two equal values give zero.
  TAcumulador a;
  a.Agregar(3);
  EXPECT_EQ(a.Media(), 3);
  EXPECT_TRUE(std::isnan(a.Desviacion()));
  EXPECT_TRUE(std::isnan(a.SemiAmplitud(0.95)));
  a.Agregar(3);
  EXPECT_EQ(a.Desviacion(), 0);
  EXPECT_EQ(a.SemiAmplitud(0.95), 0);
}

TEST(CuantilT, MatchesKnownQuantiles) {
  // Quantiles to 12 digits (found by bisection on the distribution function
  // evaluated in 30-digit arithmetic).
  struct Caso {
    // p is the lower-tail probability, gl the degrees of freedom and t the expected quantile.
    double p, gl, t;
  } casos[] = {
      {0.975, 1, 12.7062047361747},   {0.975, 2, 4.30265272974946},  {0.975, 3, 3.18244630528371},
      {0.975, 5, 2.57058183563631},   {0.975, 10, 2.22813885198627}, {0.975, 19, 2.09302405440831},
      {0.975, 30, 2.04227245630124},  {0.975, 100, 1.98397151852355}, {0.95, 9, 1.83311293265624},
      {0.995, 4, 4.60409487134999},   {0.9995, 3, 12.923978636688}, {0.9, 1, 3.07768353717525},
      {0.6, 7, 0.263166861352023},    {0.975, 1000, 1.96233908082641}, {0.999999, 5, 24.7710297203725},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "p " << c.p << ", gl " << c.gl);
    // The tolerance is relative, one part in 1e9 of t.
    EXPECT_NEAR(CuantilT(c.p, c.gl), c.t, 1e-9 * c.t);
    // The t distribution is symmetric about zero, so 1 - p gives the negated quantile.
    EXPECT_NEAR(CuantilT(1 - c.p, c.gl), -c.t, 1e-9 * c.t);
  }
  // Every t distribution has a median of zero.
  EXPECT_EQ(CuantilT(0.5, 4), 0);
}

TEST(CuantilT, InvertsTheDistributionForFractionalDegreesOfFreedom) {
  for (const double gl : {0.5, 1.5, 2.5, 17.3})
    for (const double p : {1e-6, 0.01, 0.3, 0.7, 0.99}) {
      SCOPED_TRACE(testing::Message() << "p " << p << ", gl " << gl);
      // The round trip through DistribucionT covers non-integer degrees of freedom, for which no
      // table is given; the absolute term keeps the tolerance usable at p = 1e-6.
      EXPECT_NEAR(DistribucionT(CuantilT(p, gl), gl), p, 1e-12 + 1e-10 * p);
    }
}

TEST(CuantilT, OutsideItsDomainIsNaN) {
  // p must lie strictly between 0 and 1 and the degrees of freedom must be positive; anything else
  // gives NaN.
  for (const auto& [p, gl] : {std::pair{0.0, 3.0}, {1.0, 3.0}, {0.5, 0.0}, {-1.0, 3.0}})
    EXPECT_TRUE(std::isnan(CuantilT(p, gl))) << p << " " << gl;
}

}  // namespace
}  // namespace kavrel
