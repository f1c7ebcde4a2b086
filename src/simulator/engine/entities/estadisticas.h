#pragma once

#include <cstdint>

namespace kavrel {

// The statistics of an entity at the current clock, computed in one place
// (TSimulacion::Estadistica) for the SNAs, the report and the records alike.
// A ratio whose divisor is 0 is 0.

struct TEstadisticaFacility {
  double ocupado = 0;  // busy time: `util`, plus C1 - `inicio` while owned
  double util = 0;     // busy time over the available time, within [0, 1]
  double ave_time = 0;  // busy time per entry
};

struct TEstadisticaStorage {
  double integral = 0;  // time-integral of the contents up to C1
  double ave_cont = 0;  // integral / C1
  double util = 0;      // integral / (capacity x C1)
  double ave_time = 0;  // integral / entries
};

// Contents held over time (queues, user chains).
struct TEstadisticaContenido {
  double integral = 0;  // time-integral of the contents up to C1
  double ave_cont = 0;  // integral / C1
  double ave_time = 0;  // integral / entries
};

using TEstadisticaUserChain = TEstadisticaContenido;

struct TEstadisticaCola : TEstadisticaContenido {
  double ave_time_0 = 0;  // integral / non-zero entries
};

}  // namespace kavrel
