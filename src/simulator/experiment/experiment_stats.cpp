#include "simulator/experiment/experiment_stats.h"

#include <cmath>
#include <limits>

namespace kavrel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Continued fraction of the regularized incomplete beta function, evaluated
// by the modified Lentz method; converges fast for x < (a + 1) / (a + b + 2).
double FraccionBeta(double a, double b, double x) {
  constexpr double kDiminuto = 1e-300;
  constexpr double kEpsilon = 1e-16;
  auto noCero = [](double v) { return std::fabs(v) < kDiminuto ? kDiminuto : v; };
  double c = 1.0;
  double d = 1.0 / noCero(1.0 - (a + b) * x / (a + 1.0));
  double h = d;
  for (int m = 1; m <= 1000; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((a - 1.0 + m2) * (a + m2));
    d = 1.0 / noCero(1.0 + aa * d);
    c = noCero(1.0 + aa / c);
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1.0 + m2));
    d = 1.0 / noCero(1.0 + aa * d);
    c = noCero(1.0 + aa / c);
    const double paso = d * c;
    h *= paso;
    if (std::fabs(paso - 1.0) < kEpsilon) break;
  }
  return h;
}

// Regularized incomplete beta I_x(a, b).
double BetaIncompleta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  // std::lgamma writes the global signgam: called only from the summary's
  // single thread.
  const double ln = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
  const double factor = std::exp(ln);
  if (x < (a + 1.0) / (a + b + 2.0)) return factor * FraccionBeta(a, b, x) / a;
  return 1.0 - factor * FraccionBeta(b, a, 1.0 - x) / b;
}

// P(T > t) for t >= 0, computed directly so that far tails keep their digits.
double ColaT(double t, double gl) { return 0.5 * BetaIncompleta(gl / 2.0, 0.5, gl / (gl + t * t)); }

double DensidadT(double t, double gl) {
  const double ln = std::lgamma((gl + 1.0) / 2.0) - std::lgamma(gl / 2.0) - 0.5 * std::log(gl * M_PI) -
                    (gl + 1.0) / 2.0 * std::log1p(t * t / gl);
  return std::exp(ln);
}

}  // namespace

void TAcumulador::Agregar(double x) {
  ++n_;
  const double delta = x - media_;
  media_ += delta / static_cast<double>(n_);
  m2_ += delta * (x - media_);
}

double TAcumulador::Desviacion() const {
  if (n_ < 2) return kNaN;
  return std::sqrt(m2_ / static_cast<double>(n_ - 1));
}

double TAcumulador::SemiAmplitud(double confianza) const {
  if (n_ < 2) return kNaN;
  const double t = CuantilT(1.0 - (1.0 - confianza) / 2.0, static_cast<double>(n_ - 1));
  return t * Desviacion() / std::sqrt(static_cast<double>(n_));
}

double DistribucionT(double t, double gl) {
  const double cola = ColaT(std::fabs(t), gl);
  return t >= 0 ? 1.0 - cola : cola;
}

double CuantilT(double p, double gl) {
  if (!(p > 0 && p < 1) || !(gl > 0)) return kNaN;
  if (p == 0.5) return 0;
  // Solve P(T > t) = q for t > 0 on the upper tail, then restore the sign.
  const double q = p > 0.5 ? 1.0 - p : p;
  const double signo = p > 0.5 ? 1.0 : -1.0;
  double lo = 0, hi = 1;
  while (ColaT(hi, gl) > q) {
    lo = hi;
    hi *= 2;
    if (hi > 1e300) return signo * std::numeric_limits<double>::infinity();
  }
  // Newton's method on the tail, kept inside the bracket [lo, hi] by
  // bisection whenever a step would leave it.
  double t = (lo + hi) / 2;
  for (int i = 0; i < 200; ++i) {
    const double g = ColaT(t, gl) - q;  // decreasing in t
    if (g > 0)
      lo = t;
    else
      hi = t;
    double siguiente = t + g / DensidadT(t, gl);
    if (!(siguiente > lo && siguiente < hi)) siguiente = (lo + hi) / 2;
    if (std::fabs(siguiente - t) <= 1e-15 * siguiente) return signo * siguiente;
    t = siguiente;
  }
  return signo * t;
}

}  // namespace kavrel
