/*
 * Checks the per-file lock that keeps two holders off one file. Taking the lock creates a file
 * named after the target plus ".lock" beside the file a symbolic link resolves to. A second holder
 * waits out its time and is then refused with a message naming the path it was given and the
 * lock's path. The length of that wait comes from KAVREL_LOCK_TIMEOUT, in seconds.
 */
#include "common/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so no two tests share a folder or its leftover
    // lock files.
    dir_ = fs::temp_directory_path() /
           ("kavrel_lock_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clearing first means a lock file left by an earlier, aborted run cannot make the first
    // holder wait.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "sub" / "S.xml") << "almacén";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// A second holder (another descriptor: as another process would be) waits
// out its time and is refused with the file and the lock named; once the
// first lets go it gets the lock. A symbolic link reaches the lock beside the
// file it names.
TEST_F(FileLockTest, SecondHolderWaitsThenIsRefusedUntilTheFirstLetsGo) {
  fs::create_symlink("sub/S.xml", dir_ / "enlace.xml");
  std::string error;
  {
    TCerrojoDeArchivo primero;
    // With nobody holding the lock, a zero wait is enough to take it.
    ASSERT_TRUE(primero.Tomar(path("sub/S.xml"), milliseconds(0), error)) << error;
    EXPECT_TRUE(fs::exists(dir_ / "sub" / "S.xml.lock"));
    for (const std::string& nombre : {path("sub/S.xml"), path("enlace.xml")}) {
      SCOPED_TRACE(nombre);
      TCerrojoDeArchivo segundo;
      const auto antes = std::chrono::steady_clock::now();
      EXPECT_FALSE(segundo.Tomar(nombre, milliseconds(200), error));
      // The refusal comes only once the whole wait has passed, not as soon as the lock is found
      // taken.
      EXPECT_GE(std::chrono::steady_clock::now() - antes, milliseconds(200));
      // The wait is written in seconds with one decimal (200 ms gives "0.2 s"), and the lock named
      // is the target's even when the link was given.
      EXPECT_EQ(error, "el archivo \"" + nombre + "\" está en uso por otro proceso: se esperó 0.2 s por el cerrojo \"" +
                           path("sub/S.xml") + ".lock\"");
    }
  }
  // `primero` has gone out of scope here, and the lock can be taken again with no wait.
  TCerrojoDeArchivo segundo;
  EXPECT_TRUE(segundo.Tomar(path("enlace.xml"), milliseconds(0), error)) << error;
  // Through the link, the lock goes beside the target in "sub", never beside the link.
  EXPECT_FALSE(fs::exists(dir_ / "enlace.xml.lock"));
}

TEST_F(FileLockTest, MissingFolderNeedsNoLockAndUnwritableFolderIsRefused) {
  std::string error;
  TCerrojoDeArchivo sinCarpeta;
  // A target whose folder is missing is granted at once.
  EXPECT_TRUE(sinCarpeta.Tomar(path("falta/S.xml"), milliseconds(0), error)) << error;
  fs::create_directories(dir_ / "S2.xml.lock");  // a folder where the lock file goes
  TCerrojoDeArchivo bloqueado;
  EXPECT_FALSE(bloqueado.Tomar(path("S2.xml"), milliseconds(0), error));
  // The refusal names the lock path, not the file being locked.
  EXPECT_EQ(error, "no se pudo crear el cerrojo \"" + path("S2.xml") + ".lock\"");
}

TEST(FileLockTimeout, EnvironmentSetsTheWaitInSeconds) {
  const struct {
    const char* valor;  // nullptr: unset
    milliseconds espera;
  } casos[] = {{nullptr, milliseconds(30'000)}, {"2.5", milliseconds(2'500)}, {"0", milliseconds(0)},
               {"abc", milliseconds(30'000)},  {"-1", milliseconds(30'000)}, {"", milliseconds(30'000)}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor ? c.valor : "(sin valor)");
    if (c.valor) {
      ::setenv("KAVREL_LOCK_TIMEOUT", c.valor, 1);
    } else {
      ::unsetenv("KAVREL_LOCK_TIMEOUT");
    }
    // Each call reads the variable again: a value set between calls changes the answer, and
    // anything unset, empty, non-numeric or negative gives 30 s.
    EXPECT_EQ(EsperaDeCerrojo(), c.espera);
  }
  ::unsetenv("KAVREL_LOCK_TIMEOUT");
}

}  // namespace
}  // namespace kavrel
