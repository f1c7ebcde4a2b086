#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrel {

// Checks, before any work is done, that `ruta` can take a new content without
// destroying what stands there. A symbolic link is followed to the file it
// names (the link itself is never replaced). Refused, with the reason in
// `error`: a folder, a missing folder, a socket, a loop of links, and a file
// whose permission bits allow no writing (checked from the bits, so that root
// cannot overwrite a read-only file either).
bool ComprobarDestino(const std::string& ruta, std::string& error);

// Writes `contenido` to `ruta` after the checks of ComprobarDestino.
// A regular file (or a new one) is written through a temporary file in the
// same folder that is renamed over it only once it is complete, so a reader
// never sees a half-written file and a failure leaves any old file as it was;
// the new file keeps the old one's permission bits. A device or a FIFO is
// written in place, as any program writes to it. A symbolic link gets its
// target written the same way, in the target's folder.
// On failure answers false with the reason in `error` and leaves no
// temporary file behind.
bool EscribirArchivoAtomico(const std::string& ruta, std::string_view contenido, std::string& error);

// Reads the bytes of `ruta`, at most `maximo` + 1 of them (whatever size the
// file claims: a device or a pipe has none), so that the caller can refuse
// more than `maximo`. On failure answers false with the reason in `error`,
// without the file's name: "es una carpeta", "no existe", "permiso denegado",
// "no se pudo abrir" or "error de lectura".
bool LeerArchivo(const std::string& ruta, std::string& bytes, std::string& error, std::size_t maximo);

}  // namespace kavrel
