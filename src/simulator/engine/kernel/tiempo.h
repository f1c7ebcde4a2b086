#pragma once

#include <cstdint>

namespace kavrel {

// Engine times: the clocks, move times, birth and mark times, and the start
// of busy, unavailable and waiting periods. 64-bit, because a 32-bit clock
// wraps after 2^31 time units, which an ordinary long run reaches.
using TTiempo = int64_t;

// No time goes beyond this (10^15 - 1): every time stays exact as a double,
// which SNAs and statistics compute with, and is written in full by the 15
// significant digits with which a variable's expression receives it.
// Scheduling past it is a run-time error, never a wrap.
inline constexpr TTiempo kTiempoMaximo = 999'999'999'999'999;

}  // namespace kavrel
