#pragma once

#include <string>
#include <string_view>

namespace kavrel {

// Writes `contenido` to `ruta` through a temporary file in the same folder
// that is renamed over the target only once it is complete, so a reader never
// sees a half-written file and a failure leaves any old file as it was.
// On failure answers false with the reason in `error` and removes the
// temporary file.
bool EscribirArchivoAtomico(const std::string& ruta, std::string_view contenido, std::string& error);

}  // namespace kavrel
