#include "cli/parada_por_senal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/atomic_file.h"
#include "simulator/frontend/simulator.h"

namespace kavrel::cli {
namespace {

namespace fs = std::filesystem;

size_t Entradas(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

// The first signal only asks the run to stop, so a save under way goes on;
// a second one a second later ends the process and takes the temporary file
// of that save with it.
TEST(ParadaPorSenal, SecondSignalEndsTheProcessWithoutItsTemporaryFiles) {
  const fs::path dir = fs::temp_directory_path() / "kavrel_parada_por_senal";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "r.json") << "viejo";
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    std::signal(SIGTERM, SIG_DFL);
    TSimulator sim;
    TParadaPorSenal parada(sim);
    TGuardadoAtomico guardado;
    std::string error;
    const char listo = guardado.Preparar((dir / "r.json").string(), "nuevo", error) ? 'y' : 'n';
    (void)!::write(tubo[1], &listo, 1);
    for (;;) ::pause();
  }
  ::close(tubo[1]);
  char listo = 0;
  ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
  ::close(tubo[0]);
  EXPECT_EQ(listo, 'y');
  ::kill(hijo, SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  int estado = 0;
  EXPECT_EQ(::waitpid(hijo, &estado, WNOHANG), 0) << "the first signal ended the process";
  EXPECT_EQ(Entradas(dir), 2u);  // the save's temporary file is still there
  ::kill(hijo, SIGTERM);
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGTERM) << estado;
  EXPECT_EQ(Entradas(dir), 1u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavrel::cli
