#pragma once

#include <cstdint>

#include "simulator/experiment/run_control.h"

namespace CLI {
class App;
}  // namespace CLI

namespace kavrel::cli {

// The --warmup option of `run` and `experiment`: terminations run before the
// statistics are cleared.
void AgregarCalentamiento(CLI::App& comando, int32_t& calentamiento);

// The exit code of a run that ended in `estado`: 0 normal end, 4 stopped by a
// signal, 3 run-time error.
int CodigoDeSalida(int32_t estado);

}  // namespace kavrel::cli
