#include "simulator/frontend/time_converter.h"

#include <fmt/format.h>

namespace kavrel {

std::string FormatoHHNNSSZZZ(int64_t ms) {
  const bool negativo = ms < 0;
  // |INT64_MIN| does not fit; one millisecond less is invisible at that size.
  const uint64_t m = negativo ? static_cast<uint64_t>(-(ms + 1)) + 1 : static_cast<uint64_t>(ms);
  const uint64_t s = m / 1000;
  return fmt::format("{}{:02}:{:02}:{:02}.{:03}", negativo ? "-" : "", s / 3600, (s % 3600) / 60, s % 60, m % 1000);
}

}  // namespace kavrel
