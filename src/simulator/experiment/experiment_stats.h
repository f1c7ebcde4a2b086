#pragma once

#include <cstdint>

// The statistics of an experiment's summary: each figure's mean, standard
// deviation and the half-width of its Student-t confidence interval over the
// replications.
namespace kavrel {

// Running mean and sum of squared deviations (Welford's update), exact to a
// few ulps whatever the magnitude of the values; the result depends on the
// order of the values, so callers feed them in replication order.
class TAcumulador {
 public:
  void Agregar(double x);
  int64_t N() const { return n_; }
  double Media() const { return media_; }
  // Sample standard deviation (divisor n - 1); NaN below two values.
  double Desviacion() const;
  // Half-width of the two-sided interval of level `confianza` (0 < c < 1) for
  // the mean: t(1 - (1 - c) / 2, n - 1) * s / sqrt(n); NaN below two values.
  double SemiAmplitud(double confianza) const;

 private:
  int64_t n_ = 0;
  double media_ = 0;
  double m2_ = 0;
};

// Distribution function of Student's t with `gl` > 0 degrees of freedom
// (not necessarily an integer).
double DistribucionT(double t, double gl);

// Its inverse: the t with DistribucionT(t, gl) = p, for 0 < p < 1, to about
// 1e-12 relative.
double CuantilT(double p, double gl);

}  // namespace kavrel
