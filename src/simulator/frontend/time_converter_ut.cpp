/*
 * Integer times are written with std::to_string and reals with StandardFloatToStr; neither form
 * converts units.
 */
#include "simulator/frontend/time_converter_ut.h"

#include "common/text_utils.h"

namespace kavrel {

std::string TTimeConverterUT::uTimeToStr(int64_t t) const { return std::to_string(t); }

std::string TTimeConverterUT::uTimeRealToStr(double x) const { return StandardFloatToStr(x); }

}  // namespace kavrel
