#include "common/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace kavrel {

namespace {

namespace fs = std::filesystem;

// What stands at the (link-resolved) target.
enum class TClaseDestino { Nuevo, Regular, Especial };

struct TDestino {
  fs::path ruta;  // where a regular file is replaced: after following symbolic links
  TClaseDestino clase = TClaseDestino::Nuevo;
  // Of the existing regular file, kept by its replacement.
  mode_t permisos = 0;
  uid_t dueno = 0;
  gid_t grupo = 0;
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
    d.dueno = st.st_uid;
    d.grupo = st.st_gid;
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

// The temporary files that exist now, for a signal handler to remove. Slots
// are taken and left under the mutex; the handler reads them without it, so
// a slot's path is written before it is marked alive and a slot is marked
// dead before its path may change. Blocks of slots are added as needed and
// never freed.
struct TRanura {
  std::atomic<bool> viva{false};
  char ruta[PATH_MAX] = {};
};
struct TBloqueDeRanuras {
  TRanura ranuras[16];
  std::atomic<TBloqueDeRanuras*> siguiente{nullptr};
};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<TBloqueDeRanuras*>::is_always_lock_free);

TBloqueDeRanuras primerBloque;
std::mutex mutexRegistro;
// Under mutexRegistro: how many slots are alive, and the handlers installed
// while any is (only over a default disposition, never over the program's own).
int vivas = 0;
struct sigaction anteriorInt {}, anteriorTerm {};
bool instaladoInt = false, instaladoTerm = false;

extern "C" void TerminarBorrando(int senal) { TerminarPorSenal(senal); }

bool InstalarSiPorDefecto(int senal, struct sigaction& anterior) {
  if (sigaction(senal, nullptr, &anterior) != 0 || (anterior.sa_flags & SA_SIGINFO) != 0 ||
      anterior.sa_handler != SIG_DFL)
    return false;
  struct sigaction accion {};
  accion.sa_handler = &TerminarBorrando;
  sigemptyset(&accion.sa_mask);
  sigaddset(&accion.sa_mask, SIGINT);
  sigaddset(&accion.sa_mask, SIGTERM);
  return sigaction(senal, &accion, nullptr) == 0;
}

void Restaurar(int senal, const struct sigaction& anterior) {
  struct sigaction ahora {};
  // Only when the handler is still ours: another may have been put over it.
  if (sigaction(senal, nullptr, &ahora) == 0 && (ahora.sa_flags & SA_SIGINFO) == 0 &&
      ahora.sa_handler == &TerminarBorrando)
    sigaction(senal, &anterior, nullptr);
}

// A slot for `ruta`; nullptr when the path does not fit one.
TRanura* Registrar(const std::string& ruta) {
  if (ruta.size() >= PATH_MAX) return nullptr;
  const std::lock_guard<std::mutex> cerrado(mutexRegistro);
  TRanura* libre = nullptr;
  for (TBloqueDeRanuras* b = &primerBloque; !libre; b = b->siguiente.load()) {
    for (TRanura& r : b->ranuras) {
      if (!r.viva.load()) {
        libre = &r;
        break;
      }
    }
    if (!libre && !b->siguiente.load()) b->siguiente.store(new TBloqueDeRanuras);
  }
  std::memcpy(libre->ruta, ruta.c_str(), ruta.size() + 1);
  libre->viva.store(true);
  if (vivas++ == 0) {
    instaladoInt = InstalarSiPorDefecto(SIGINT, anteriorInt);
    instaladoTerm = InstalarSiPorDefecto(SIGTERM, anteriorTerm);
  }
  return libre;
}

void Olvidar(TRanura* r) {
  if (!r) return;
  const std::lock_guard<std::mutex> cerrado(mutexRegistro);
  r->viva.store(false);
  if (--vivas == 0) {
    if (instaladoInt) Restaurar(SIGINT, anteriorInt);
    if (instaladoTerm) Restaurar(SIGTERM, anteriorTerm);
    instaladoInt = instaladoTerm = false;
  }
}

// SIGINT and SIGTERM held back from this thread while it lives, so that a
// temporary file is never created without being in the registry.
class TSenalesRetenidas {
 public:
  TSenalesRetenidas() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &s, &anterior_);
  }
  ~TSenalesRetenidas() { pthread_sigmask(SIG_SETMASK, &anterior_, nullptr); }
  TSenalesRetenidas(const TSenalesRetenidas&) = delete;
  TSenalesRetenidas& operator=(const TSenalesRetenidas&) = delete;

 private:
  sigset_t anterior_;
};

// Six letters or digits, different in every call and every process.
std::string SufijoAlAzar() {
  static std::atomic<uint64_t> contador{0};
  uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(::getpid()) << 32) ^ (contador.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
  // splitmix64's finaliser spreads every bit of the seed.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  x ^= x >> 31;
  static constexpr char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < 6; ++i, x /= 62) s += kLetras[x % 62];
  return s;
}

}  // namespace

struct TGuardadoAtomico::TPendiente {
  std::string ruta;  // as the caller named it
  TDestino destino;
  std::string contenido;  // for a device or a FIFO, written at Confirmar
  fs::path temporal;
  TRanura* ranura = nullptr;
  bool vivo = false;  // the temporary file exists

  void Borrar() {
    if (!vivo) return;
    ::unlink(temporal.c_str());
    Olvidar(ranura);
    vivo = false;
  }
};

TGuardadoAtomico::TGuardadoAtomico() = default;

TGuardadoAtomico::~TGuardadoAtomico() {
  for (TPendiente& p : pendientes_) p.Borrar();
}

bool TGuardadoAtomico::Preparar(const std::string& ruta, std::string_view contenido, std::string& error) {
  TPendiente p;
  p.ruta = ruta;
  if (!Clasificar(ruta, p.destino, error)) return false;
  if (p.destino.clase == TClaseDestino::Especial) {
    p.contenido = contenido;
    pendientes_.push_back(std::move(p));
    return true;
  }
  const TDestino& d = p.destino;
  const fs::path carpeta = d.ruta.has_parent_path() ? d.ruta.parent_path() : fs::path();
  const std::string prefijo = "." + d.ruta.filename().string() + ".~kavrel-";
  // The replaced file's bits from the start (the umask may narrow them, never
  // widen them); a new file gets a new file's.
  const mode_t modo = d.clase == TClaseDestino::Regular ? (d.permisos & 0777) : 0666;
  int fd = -1;
  {
    const TSenalesRetenidas retenidas;
    for (unsigned intento = 0; intento < 100 && fd < 0; ++intento) {
      p.temporal = carpeta / (prefijo + SufijoAlAzar());
      fd = ::open(p.temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, modo);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd >= 0) {
      p.ranura = Registrar(p.temporal.string());
      p.vivo = true;
    }
  }
  if (fd < 0) {
    error = "no se pudo crear un archivo temporal junto a \"" + d.ruta.string() + "\"";
    return false;
  }
  bool ok = EscribirTodo(fd, contenido);
  if (ok && d.clase == TClaseDestino::Regular) {
    // Root gives the file back to its owner; anyone else may only keep the
    // group, when it is one of theirs, and otherwise the file becomes theirs.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_uid != d.dueno || st.st_gid != d.grupo) &&
        ::fchown(fd, d.dueno, d.grupo) != 0) {
      if (errno == EPERM) {
        (void)::fchown(fd, static_cast<uid_t>(-1), d.grupo);
      } else {
        ok = false;
      }
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    ok = ok && ::fchmod(fd, d.permisos) == 0;
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    error = "no se pudo escribir \"" + p.temporal.string() + "\"";
    p.Borrar();
    return false;
  }
  pendientes_.push_back(std::move(p));
  return true;
}

bool TGuardadoAtomico::Confirmar(std::string& error) {
  std::string reemplazados;
  for (TPendiente& p : pendientes_) {
    bool ok = true;
    if (p.destino.clase == TClaseDestino::Especial) {
      ok = EscribirEnSitio(p.ruta, p.contenido, error);
    } else if (::rename(p.temporal.c_str(), p.destino.ruta.c_str()) == 0) {
      p.vivo = false;
      Olvidar(p.ranura);
    } else {
      error = "no se pudo reemplazar \"" + p.ruta + "\"";
      ok = false;
    }
    if (!ok) {
      if (!reemplazados.empty()) error += " (ya se habían reemplazado " + reemplazados + ")";
      for (TPendiente& q : pendientes_) q.Borrar();
      return false;
    }
    reemplazados += (reemplazados.empty() ? "\"" : ", \"") + p.ruta + "\"";
  }
  return true;
}

bool ComprobarDestino(const std::string& ruta, std::string& error) {
  TDestino d;
  return Clasificar(ruta, d, error);
}

bool EscribirArchivoAtomico(const std::string& ruta, std::string_view contenido, std::string& error) {
  TGuardadoAtomico guardado;
  return guardado.Preparar(ruta, contenido, error) && guardado.Confirmar(error);
}

void TerminarPorSenal(int senal) noexcept {
  BorrarTemporalesVivos();
  // Inside a handler the signal is blocked: raised again with its default
  // action, it ends the process as soon as the handler returns.
  struct sigaction porDefecto {};
  porDefecto.sa_handler = SIG_DFL;
  sigemptyset(&porDefecto.sa_mask);
  sigaction(senal, &porDefecto, nullptr);
  raise(senal);
}

void BorrarTemporalesVivos() noexcept {
  for (TBloqueDeRanuras* b = &primerBloque; b; b = b->siguiente.load()) {
    for (TRanura& r : b->ranuras)
      if (r.viva.load()) ::unlink(r.ruta);
  }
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
  // Room for what a regular file claims, so that a large file is not copied
  // again at each growth; a device or a pipe claims nothing and grows as read.
  struct stat datos {};
  if (::fstat(::fileno(f.get()), &datos) == 0 && S_ISREG(datos.st_mode) && datos.st_size > 0)
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(datos.st_size), maximo) + 1);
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
