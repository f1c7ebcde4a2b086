#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
// the new file keeps the old one's permission bits, owner and group. A device
// or a FIFO is written in place, as any program writes to it. A symbolic link
// gets its target written the same way, in the target's folder.
// On failure answers false with the reason in `error` and leaves no
// temporary file behind. The same as one TGuardadoAtomico of one file.
bool EscribirArchivoAtomico(const std::string& ruta, std::string_view contenido, std::string& error);

// Files saved together, all of them or none as far as the system allows:
// every target is checked and every temporary file written (Preparar) before
// any of them replaces its target (Confirmar), so a target that cannot be
// written is found while every old file still stands.
//
// A temporary file is `.NAME.~kavrel-XXXXXX` beside the file it replaces
// (NAME its name, X six random letters or digits), created exclusively and
// with the replaced file's permission bits from the start (a new file's
// as the process's umask gives them); before the rename it gets the old
// file's owner and group (where the system lets this process give them) and
// its exact mode. The temporary files are removed on every failure, by the
// destructor when Confirmar was not called or failed, and when SIGINT or
// SIGTERM ends the process while they exist (see BorrarTemporalesVivos).
class TGuardadoAtomico {
 public:
  TGuardadoAtomico();
  ~TGuardadoAtomico();
  TGuardadoAtomico(const TGuardadoAtomico&) = delete;
  TGuardadoAtomico& operator=(const TGuardadoAtomico&) = delete;

  // Checks `ruta` (as ComprobarDestino) and writes `contenido` to its
  // temporary file; a device or a FIFO keeps the content until Confirmar.
  // On failure answers false with the reason in `error`; what was prepared
  // before stays prepared.
  bool Preparar(const std::string& ruta, std::string_view contenido, std::string& error);
  // Replaces the targets in the order they were prepared (a target prepared
  // twice ends with the later content). On failure answers false with the
  // reason in `error`, naming the targets already replaced, and removes the
  // temporary files left. Call once.
  bool Confirmar(std::string& error);

 private:
  struct TPendiente;
  std::vector<TPendiente> pendientes_;
};

// Removes the temporary file of every save under way, with async-signal-safe
// calls only: for a signal handler that is about to end the process. While a
// temporary file exists and SIGINT or SIGTERM would end the process by their
// default action, the saves install a handler that calls this and then ends
// the process by that same signal; a handler of the program's own that ends
// the process must call it first.
void BorrarTemporalesVivos() noexcept;

// For a signal handler that ends the process: removes the live temporary
// files, then raises `senal` again with its default action, so the process
// ends as that signal would have ended it. Async-signal-safe.
void TerminarPorSenal(int senal) noexcept;

// Reads the bytes of `ruta`, at most `maximo` + 1 of them (whatever size the
// file claims: a device or a pipe has none), so that the caller can refuse
// more than `maximo`. On failure answers false with the reason in `error`,
// without the file's name: "es una carpeta", "no existe", "permiso denegado",
// "no se pudo abrir" or "error de lectura".
bool LeerArchivo(const std::string& ruta, std::string& bytes, std::string& error, std::size_t maximo);

}  // namespace kavrel
