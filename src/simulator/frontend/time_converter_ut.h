#pragma once

#include "simulator/frontend/time_converter.h"

namespace kavrel {

// Times as plain time units: integers in decimal, reals in their shortest
// general form with "." as decimal separator.
class TTimeConverterUT : public TTimeConverter {
 public:
  std::string uTimeToStr(int64_t t) const override;
  std::string uTimeRealToStr(double x) const override;
};

}  // namespace kavrel
