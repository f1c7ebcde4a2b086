#pragma once

#include <chrono>
#include <string>

namespace kavrel {

// How long a writer waits for another's lock before giving up: the seconds
// in the environment variable KAVREL_LOCK_TIMEOUT when it holds a number of
// at least 0 (fractions allowed), else 30 s.
std::chrono::milliseconds EsperaDeCerrojo();

// The advisory lock that a read-modify-write of a file (a model edited in
// place, a class store) holds from before its read until after its save, so
// that a second writer waits and then reads what the first one wrote.
// It is an exclusive flock on `NAME.lock` beside the file, where symbolic
// links lead (a lock on the file itself would be lost when a save renames a
// new file over it). The lock file is left in place: removing it could let
// two writers lock two different files. Released by the destructor, and by
// the system when the process ends in any way.
class TCerrojoDeArchivo {
 public:
  TCerrojoDeArchivo() = default;
  ~TCerrojoDeArchivo();
  TCerrojoDeArchivo(const TCerrojoDeArchivo&) = delete;
  TCerrojoDeArchivo& operator=(const TCerrojoDeArchivo&) = delete;

  // Takes the lock of `ruta`, waiting up to `espera` while another holds it.
  // On failure answers false with the reason in `error`: the lock file
  // cannot be made, or another process still holds it after the wait.
  // A file whose folder does not exist has nothing to protect: the answer is
  // true without a lock, and the read that follows reports the file missing.
  bool Tomar(const std::string& ruta, std::chrono::milliseconds espera, std::string& error);
  bool Tomar(const std::string& ruta, std::string& error) { return Tomar(ruta, EsperaDeCerrojo(), error); }

 private:
  int fd_ = -1;
};

}  // namespace kavrel
