#include "simulator/frontend/time_converter_hhmmss.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace kavrel {

std::string TTimeConverterHHMMSS::uTimeToStr(int64_t t) const {
  // The magnitude as unsigned: the most negative time has no positive int64.
  const uint64_t s = t < 0 ? 0 - static_cast<uint64_t>(t) : static_cast<uint64_t>(t);
  return fmt::format("{}{:02}:{:02}:{:02}", t < 0 ? "-" : "", s / 3600, (s % 3600) / 60, s % 60);
}

std::string TTimeConverterHHMMSS::uTimeRealToStr(double x) const {
  // Whole milliseconds, truncated toward zero; beyond what int64 holds (or not
  // a number) the text saturates instead of overflowing.
  const double ms = std::trunc(x * 1000.0);
  constexpr double kLimite = 9.2e18;
  int64_t m = 0;
  if (std::isnan(ms)) m = 0;
  else if (ms >= kLimite) m = static_cast<int64_t>(kLimite);
  else if (ms <= -kLimite) m = -static_cast<int64_t>(kLimite);
  else m = static_cast<int64_t>(ms);
  return FormatoHHNNSSZZZ(m);
}

}  // namespace kavrel
