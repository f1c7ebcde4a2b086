#pragma once

#include "simulator/frontend/time_converter.h"

namespace kavrel {

// Times read as seconds and written as hours, minutes and seconds: integers
// as "hh:nn:ss" (3725 -> "01:02:05", -61 -> "-00:01:01"), reals with their
// milliseconds as "hh:nn:ss.zzz" (75.25 -> "00:01:15.250"). Hours are never
// wrapped at a day.
class TTimeConverterHHMMSS : public TTimeConverter {
 public:
  std::string uTimeToStr(int64_t t) const override;
  std::string uTimeRealToStr(double x) const override;
};

}  // namespace kavrel
