#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace kavrel {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kavrel_atomic_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_ / "solo_lectura.json", fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  // Nothing but the named entries is left in the folder (no temporary file).
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  // The names in the folder that are not `except`.
  std::vector<std::string> others(const std::string& except) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != except) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_F(AtomicFileTest, RegularFileIsReplacedWholeKeepingItsPermissions) {
  write(dir_ / "r.json", "viejo contenido, más largo");
  fs::permissions(dir_ / "r.json", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  ASSERT_TRUE(EscribirArchivoAtomico(path("r.json"), "nuevo", error)) << error;
  EXPECT_EQ(read(dir_ / "r.json"), "nuevo");
  EXPECT_EQ(fs::status(dir_ / "r.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(EscribirArchivoAtomico(path("nuevo.json"), "otro", error)) << error;
  EXPECT_EQ(read(dir_ / "nuevo.json"), "otro");
  EXPECT_EQ(entries(), 2u);
}

// The link stays a link; the file it names gets the content (created when the
// link dangles), through a temporary file in the target's own folder.
TEST_F(AtomicFileTest, SymbolicLinkKeepsTheLinkAndWritesItsTarget) {
  fs::create_directories(dir_ / "sub");
  write(dir_ / "sub" / "destino.json", "viejo");
  fs::create_symlink("sub/destino.json", dir_ / "enlace.json");
  fs::create_symlink("enlace.json", dir_ / "enlace2.json");  // a chain of two
  fs::create_symlink("sub/falta.json", dir_ / "colgante.json");
  std::string error;
  ASSERT_TRUE(EscribirArchivoAtomico(path("enlace2.json"), "nuevo", error)) << error;
  ASSERT_TRUE(EscribirArchivoAtomico(path("colgante.json"), "creado", error)) << error;
  for (const char* link : {"enlace.json", "enlace2.json", "colgante.json"})
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / link))) << link;
  EXPECT_EQ(read(dir_ / "sub" / "destino.json"), "nuevo");
  EXPECT_EQ(read(dir_ / "sub" / "falta.json"), "creado");
  EXPECT_EQ(entries(), 4u);
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir_ / "sub"), {})), 2u);
}

// A FIFO (like a device) is written in place: the reader at its other end gets
// the content and the FIFO is still there.
TEST_F(AtomicFileTest, FifoIsWrittenInPlace) {
  ASSERT_EQ(::mkfifo(path("tubo").c_str(), 0644), 0);
  auto lector = std::async(std::launch::async, [this] { return read(dir_ / "tubo"); });
  std::string error;
  EXPECT_TRUE(EscribirArchivoAtomico(path("tubo"), "por la tubería", error)) << error;
  EXPECT_EQ(lector.get(), "por la tubería");
  EXPECT_TRUE(fs::is_fifo(fs::status(dir_ / "tubo")));
  EXPECT_EQ(entries(), 1u);
}

// Refused before anything is written, with the reason; whatever stood there
// is left as it was. The read-only file is refused by its permission bits,
// so also when the tests run as root.
TEST_F(AtomicFileTest, RefusesWhatCannotTakeTheContent) {
  fs::create_directories(dir_ / "carpeta");
  write(dir_ / "solo_lectura.json", "intacto");
  fs::permissions(dir_ / "solo_lectura.json", fs::perms::owner_read | fs::perms::group_read);
  fs::create_symlink("b", dir_ / "a");
  fs::create_symlink("a", dir_ / "b");
  const struct {
    std::string ruta;
    std::string error;
  } casos[] = {
      {path("carpeta"), "no se puede escribir \"" + path("carpeta") + "\": es una carpeta"},
      {path("solo_lectura.json"), "no se puede escribir \"" + path("solo_lectura.json") + "\": es de solo lectura"},
      {path("no/existe.json"),
       "no se puede escribir \"" + path("no/existe.json") + "\": no existe la carpeta \"" + path("no") + "\""},
      {path("a"), "no se puede escribir \"" + path("a") + "\": demasiados enlaces simbólicos"},
      {"", "no se indicó el archivo a escribir"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ruta);
    std::string error;
    EXPECT_FALSE(ComprobarDestino(c.ruta, error));
    EXPECT_EQ(error, c.error);
    error.clear();
    EXPECT_FALSE(EscribirArchivoAtomico(c.ruta, "nuevo", error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(read(dir_ / "solo_lectura.json"), "intacto");
  EXPECT_TRUE(fs::is_directory(dir_ / "carpeta"));
  EXPECT_EQ(entries(), 4u);
}

// Before the rename the new content waits in a hidden file beside the target,
// already with the target's permission bits: it is never more open than the
// file it replaces.
TEST_F(AtomicFileTest, TemporaryFileIsHiddenBesideTheTargetWithItsBits) {
  write(dir_ / "r.json", "viejo");
  fs::permissions(dir_ / "r.json", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  {
    TGuardadoAtomico guardado;
    ASSERT_TRUE(guardado.Preparar(path("r.json"), "nuevo", error)) << error;
    const std::vector<std::string> temporales = others("r.json");
    ASSERT_EQ(temporales.size(), 1u);
    const std::string prefijo = ".r.json.~kavrel-";
    EXPECT_EQ(temporales[0].substr(0, prefijo.size()), prefijo);
    const std::string sufijo = temporales[0].substr(std::min(prefijo.size(), temporales[0].size()));
    EXPECT_TRUE(sufijo.size() == 6 && std::all_of(sufijo.begin(), sufijo.end(), ::isalnum)) << temporales[0];
    EXPECT_EQ(fs::status(dir_ / temporales[0]).permissions(), fs::status(dir_ / "r.json").permissions());
    EXPECT_EQ(read(dir_ / temporales[0]), "nuevo");
    EXPECT_EQ(read(dir_ / "r.json"), "viejo");
  }  // not confirmed: the temporary file goes, the target stays
  EXPECT_EQ(read(dir_ / "r.json"), "viejo");
  EXPECT_EQ(entries(), 1u);
}

// Root saving another user's file gives it back to that user and group, with
// its mode (the set-group bit too, which a change of owner would clear).
TEST_F(AtomicFileTest, ReplacementKeepsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  write(dir_ / "ajeno.gmdl", "viejo");
  ASSERT_EQ(::chown(path("ajeno.gmdl").c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(path("ajeno.gmdl").c_str(), 02640), 0);
  std::string error;
  ASSERT_TRUE(EscribirArchivoAtomico(path("ajeno.gmdl"), "nuevo", error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(path("ajeno.gmdl").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  EXPECT_EQ(read(dir_ / "ajeno.gmdl"), "nuevo");
}

// A group of files: a target that cannot be written is found before any file
// is replaced; a rename that still fails names the targets already replaced.
// No temporary file is left either way.
TEST_F(AtomicFileTest, GroupReplacesNothingUntilEveryFileIsWrittenAside) {
  write(dir_ / "a.gmdl", "viejo a");
  write(dir_ / "b.gmdl", "viejo b");
  std::string error;
  {
    TGuardadoAtomico guardado;
    ASSERT_TRUE(guardado.Preparar(path("a.gmdl"), "nuevo a", error)) << error;
    EXPECT_FALSE(guardado.Preparar(path("falta/b.gmdl"), "nuevo b", error));
    EXPECT_EQ(error, "no se puede escribir \"" + path("falta/b.gmdl") + "\": no existe la carpeta \"" + path("falta") +
                         "\"");
  }
  EXPECT_EQ(read(dir_ / "a.gmdl"), "viejo a");
  EXPECT_EQ(entries(), 2u);

  TGuardadoAtomico guardado;
  ASSERT_TRUE(guardado.Preparar(path("a.gmdl"), "nuevo a", error)) << error;
  ASSERT_TRUE(guardado.Preparar(path("b.gmdl"), "nuevo b", error)) << error;
  ASSERT_TRUE(guardado.Preparar(path("c.gmdl"), "nuevo c", error)) << error;
  // b becomes a folder after its check: its rename fails.
  fs::remove(dir_ / "b.gmdl");
  fs::create_directories(dir_ / "b.gmdl" / "dentro");
  EXPECT_FALSE(guardado.Confirmar(error));
  EXPECT_EQ(error, "no se pudo reemplazar \"" + path("b.gmdl") + "\" (ya se habían reemplazado \"" + path("a.gmdl") +
                       "\")");
  EXPECT_EQ(read(dir_ / "a.gmdl"), "nuevo a");
  EXPECT_FALSE(fs::exists(dir_ / "c.gmdl"));
  EXPECT_EQ(entries(), 2u);
}

// SIGINT or SIGTERM while a temporary file exists ends the process as the
// signal does by default, and the temporary file goes with it. Once the save
// is over the process's default handling is back.
TEST_F(AtomicFileTest, SignalDuringASaveRemovesItsTemporaryFile) {
  for (const int senal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(senal);
    write(dir_ / "m.gmdl", "viejo");
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      // As a process started from a terminal, whatever the test runner left.
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      TGuardadoAtomico guardado;
      std::string error;
      const char listo = guardado.Preparar(path("m.gmdl"), "nuevo", error) ? 'y' : 'n';
      (void)!::write(tubo[1], &listo, 1);
      for (;;) ::pause();
    }
    ::close(tubo[1]);
    char listo = 0;
    ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
    ::close(tubo[0]);
    EXPECT_EQ(listo, 'y');
    EXPECT_EQ(entries(), 2u);  // the target and its temporary file
    ::kill(hijo, senal);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == senal) << estado;
    EXPECT_EQ(others("m.gmdl"), std::vector<std::string>{});
    EXPECT_EQ(read(dir_ / "m.gmdl"), "viejo");
  }
  std::string error;
  ASSERT_TRUE(EscribirArchivoAtomico(path("m.gmdl"), "nuevo", error)) << error;
  struct sigaction ahora {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &ahora), 0);
  EXPECT_TRUE(ahora.sa_handler == SIG_DFL || ahora.sa_handler == SIG_IGN);
}

}  // namespace
}  // namespace kavrel
