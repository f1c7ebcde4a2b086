#pragma once

#include <cstdint>
#include <string>

namespace kavrel {

// Turns engine times into display text. The controller owns one converter of
// each kind and hands the chosen one to the report manager; every monitor
// writes times through it.
class TTimeConverter {
 public:
  virtual ~TTimeConverter() = default;
  // ORDER: integer time first, then real time (the two display forms).
  virtual std::string uTimeToStr(int64_t t) const = 0;
  virtual std::string uTimeRealToStr(double x) const = 0;
};

// Milliseconds as hours, minutes, seconds and milliseconds,
// "hh:nn:ss.zzz": hours in at least two digits and never wrapped at a day,
// a "-" in front of a negative time. Shared by the hours-minutes-seconds
// converter and the facade's run time.
std::string FormatoHHNNSSZZZ(int64_t milisegundos);

}  // namespace kavrel
