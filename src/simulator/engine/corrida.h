#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/message_dialog.h"

namespace kavrel {

// One complete run of a compiled program on a fresh engine, as the command
// line does it: load, play with the termination count, step until the run
// ends, finalize, and take the standard report.
struct TResultadoCorrida {
  enum Estado { Terminada = 0, ErrorDeCarga, ErrorDeEjecucion };
  Estado estado = Terminada;
  std::vector<std::string> reporte;  // empty after a load error
  std::vector<std::string> errores;  // load error lines, or the Finalize lines and the error text
};

class TCorrida {
 public:
  // `dialogo` shows MSGBOX texts and failed assertions (not owned; may be null).
  static TResultadoCorrida Ejecutar(const std::vector<std::string>& fuente, const std::vector<std::string>& compilado,
                                    int32_t terminaciones, uint32_t semilla, IMessageDialog* dialogo = nullptr);
};

}  // namespace kavrel
