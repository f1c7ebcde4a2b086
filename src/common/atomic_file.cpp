#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <system_error>

namespace kavrel {

namespace {

namespace fs = std::filesystem;

// What stands at the (link-resolved) target.
enum class TClaseDestino { Nuevo, Regular, Especial };

struct TDestino {
  fs::path ruta;  // where a regular file is replaced: after following symbolic links
  TClaseDestino clase = TClaseDestino::Nuevo;
  mode_t permisos = 0;  // of the existing regular file, kept by its replacement
};

std::string NoSePuede(const std::string& ruta, const std::string& motivo) {
  return "no se puede escribir \"" + ruta + "\": " + motivo;
}

// Follows symbolic links from `ruta` to the path they finally name, which need
// not exist (a dangling link names the file to create).
bool ResolverEnlaces(const std::string& original, fs::path& ruta, std::string& error) {
  ruta = fs::path(original);
  for (int saltos = 0; saltos < 40; ++saltos) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(ruta, ec))) return true;
    fs::path siguiente = fs::read_symlink(ruta, ec);
    if (ec) {
      error = NoSePuede(original, "no se pudo leer el enlace simbólico");
      return false;
    }
    if (siguiente.is_relative()) siguiente = ruta.parent_path() / siguiente;
    ruta = std::move(siguiente);
  }
  error = NoSePuede(original, "demasiados enlaces simbólicos");
  return false;
}

// Writable for this process by its permission bits and by the system's own
// check; root passes the latter for every file, hence the bits first.
bool SePuedeEscribir(const fs::path& p, mode_t modo) {
  return (modo & 0222) != 0 && ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) == 0;
}

bool Clasificar(const std::string& ruta, TDestino& d, std::string& error) {
  if (ruta.empty()) {
    error = "no se indicó el archivo a escribir";
    return false;
  }
  struct stat st {};
  if (::stat(ruta.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = NoSePuede(ruta, "es una carpeta");
      return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode) && !S_ISFIFO(st.st_mode)) {
      error = NoSePuede(ruta, "no es un archivo, un dispositivo ni una tubería");
      return false;
    }
    if (!SePuedeEscribir(ruta, st.st_mode)) {
      error = NoSePuede(ruta, "es de solo lectura");
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      // Opened through the given path: the system's own links (such as
      // /dev/stdout on a pipe) name no file that could be reached otherwise.
      d.ruta = ruta;
      d.clase = TClaseDestino::Especial;
      return true;
    }
    // A regular file is replaced where the links finally lead.
    struct stat enDestino {};
    if (!ResolverEnlaces(ruta, d.ruta, error)) return false;
    if (::stat(d.ruta.c_str(), &enDestino) != 0 || enDestino.st_dev != st.st_dev || enDestino.st_ino != st.st_ino) {
      error = NoSePuede(ruta, "no se pudo seguir el enlace simbólico");
      return false;
    }
    d.clase = TClaseDestino::Regular;
    d.permisos = st.st_mode & 07777;
    return true;
  }
  if (errno == ELOOP) {
    error = NoSePuede(ruta, "demasiados enlaces simbólicos");
    return false;
  }
  if (errno != ENOENT) {
    error = NoSePuede(ruta, "no se pudo acceder al archivo");
    return false;
  }
  // Nothing there yet, or a link to a file still to be created.
  if (!ResolverEnlaces(ruta, d.ruta, error)) return false;
  const fs::path carpeta = d.ruta.has_parent_path() ? d.ruta.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(carpeta, ec)) {
    error = NoSePuede(ruta, "no existe la carpeta \"" + carpeta.string() + "\"");
    return false;
  }
  d.clase = TClaseDestino::Nuevo;
  return true;
}

bool EscribirTodo(int fd, std::string_view contenido) {
  while (!contenido.empty()) {
    const ssize_t n = ::write(fd, contenido.data(), contenido.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    contenido.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A device or a FIFO: written in place, neither created nor replaced.
bool EscribirEnSitio(const std::string& ruta, std::string_view contenido, std::string& error) {
  const int fd = ::open(ruta.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = NoSePuede(ruta, "no se pudo abrir");
    return false;
  }
  const bool escrito = EscribirTodo(fd, contenido);
  const bool cerrado = ::close(fd) == 0;
  if (!escrito || !cerrado) {
    error = "no se pudo escribir \"" + ruta + "\"";
    return false;
  }
  return true;
}

bool ReemplazarAtomico(const TDestino& d, std::string_view contenido, std::string& error) {
  // A fresh name beside the target (O_EXCL: fail rather than reuse a file).
  int fd = -1;
  fs::path temporal;
  const auto semilla = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                       (static_cast<unsigned long long>(::getpid()) << 20);
  for (unsigned intento = 0; intento < 100 && fd < 0; ++intento) {
    temporal = d.ruta;
    temporal += ".tmp" + std::to_string((semilla + intento) % 1000000007ULL);
    fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  if (fd < 0) {
    error = "no se pudo crear un archivo temporal junto a \"" + d.ruta.string() + "\"";
    return false;
  }
  bool ok = EscribirTodo(fd, contenido);
  if (ok && d.clase == TClaseDestino::Regular) ok = ::fchmod(fd, d.permisos) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (!ok) {
    fs::remove(temporal, ec);
    error = "no se pudo escribir \"" + temporal.string() + "\"";
    return false;
  }
  fs::rename(temporal, d.ruta, ec);
  if (ec) {
    fs::remove(temporal, ec);
    error = "no se pudo reemplazar \"" + d.ruta.string() + "\"";
    return false;
  }
  return true;
}

}  // namespace

bool ComprobarDestino(const std::string& ruta, std::string& error) {
  TDestino d;
  return Clasificar(ruta, d, error);
}

bool EscribirArchivoAtomico(const std::string& ruta, std::string_view contenido, std::string& error) {
  TDestino d;
  if (!Clasificar(ruta, d, error)) return false;
  if (d.clase == TClaseDestino::Especial) return EscribirEnSitio(ruta, contenido, error);
  return ReemplazarAtomico(d, contenido, error);
}

bool LeerArchivo(const std::string& ruta, std::string& bytes, std::string& error, std::size_t maximo) {
  std::error_code ec;
  if (fs::is_directory(ruta, ec)) {
    error = "es una carpeta";
    return false;
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(ruta.c_str(), "rb"), &std::fclose);
  if (!f) {
    error = errno == ENOENT ? "no existe" : errno == EACCES ? "permiso denegado" : "no se pudo abrir";
    return false;
  }
  bytes.clear();
  char bloque[65536];
  while (bytes.size() <= maximo) {
    const size_t n = std::fread(bloque, 1, sizeof bloque, f.get());
    bytes.append(bloque, n);
    if (n < sizeof bloque) break;
  }
  if (std::ferror(f.get())) {
    error = "error de lectura";
    return false;
  }
  return true;
}

}  // namespace kavrel
