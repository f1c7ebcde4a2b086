#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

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

}  // namespace
}  // namespace kavrel
