/*
 * Reads the lock wait from the environment and takes an exclusive flock on a `.lock` file beside
 * the target, retrying without blocking, with a growing pause, until a deadline.
 */
#include "common/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fmt/core.h>

namespace kavrel {

namespace fs = std::filesystem;

std::chrono::milliseconds EsperaDeCerrojo() {
  constexpr std::chrono::milliseconds kPorDefecto{30'000};
  const char* texto = std::getenv("KAVREL_LOCK_TIMEOUT");
  if (!texto || !*texto) return kPorDefecto;
  char* fin = nullptr;
  const double segundos = std::strtod(texto, &fin);
  // Trailing text, NaN (which fails `segundos >= 0`), negatives and more than 1e6 s fall back to
  // 30 s; "2.5" gives 2500 ms, and "0" allows a single try.
  if (*fin != '\0' || !(segundos >= 0) || segundos > 1e6) return kPorDefecto;
  return std::chrono::milliseconds(static_cast<long long>(segundos * 1000));
}

TCerrojoDeArchivo::~TCerrojoDeArchivo() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

bool TCerrojoDeArchivo::Tomar(const std::string& ruta, std::chrono::milliseconds espera, std::string& error) {
  // Any spelling of the file's path reaches the same lock file; a symbolic
  // link must lead to the lock beside the file it names.
  std::error_code ec;
  fs::path real = ruta;
  if (fs::is_symlink(fs::symlink_status(real, ec))) {
    real = fs::weakly_canonical(real, ec);
    if (ec) real = ruta;
  }
  const std::string cerrojo = real.string() + ".lock";
  // O_CLOEXEC keeps the descriptor, and so the lock, out of child processes.
  int fd = ::open(cerrojo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  // Without write permission the lock file is opened read-only, which flock still accepts, so a
  // user who cannot write it can still lock it.
  if (fd < 0 && errno == EACCES) fd = ::open(cerrojo.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // ENOENT means the folder is missing: success without a lock, and fd_ keeps whatever it held.
    if (errno == ENOENT) return true;
    error = "no se pudo crear el cerrojo \"" + cerrojo + "\"";
    return false;
  }
  const auto limite = std::chrono::steady_clock::now() + espera;
  auto pausa = std::chrono::milliseconds(5);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      ::close(fd);
      error = "no se pudo tomar el cerrojo \"" + cerrojo + "\"";
      return false;
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora >= limite) {
      ::close(fd);
      error = fmt::format("el archivo \"{}\" está en uso por otro proceso: se esperó {:g} s por el cerrojo \"{}\"",
                          ruta, espera.count() / 1000.0, cerrojo);
      return false;
    }
    // Pauses of 5, 10, 20, 40 and then 50 ms each, never sleeping past the deadline.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pausa, limite - ahora));
    pausa = std::min(pausa * 2, std::chrono::milliseconds(50));
  }
  // Taking a lock again closes the earlier descriptor, which releases that lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace kavrel
