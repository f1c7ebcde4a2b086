#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "simulator/frontend/report.h"

namespace kavrel {

// A snapshot's records as one JSON document, for scripts that compare runs:
// the clock and counts, then facilities, queues, storages, tables, queue
// tables, user chains, blocks and savevalues in the engine's order, each with
// the record's own field names; chains of transactions are given by their
// sizes. `estado` names how the run ended (nothing volatile such as the wall
// clock goes in, so equal runs give equal documents); `errores` are the run's
// error lines.
std::string ReportToJson(const TReport& r, std::string_view estado, const std::vector<std::string>& errores);

}  // namespace kavrel
