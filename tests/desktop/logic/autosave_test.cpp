/*
 * Tests the autosave store, which writes a document with its name and original path under a
 * process mark. The store reads them back through leftovers(), which offers only the files whose
 * writing process has ended. Expected leftovers cover an ended pid and a pid reused with another
 * start, but not the current process or the running parent. remove, discard and setAside each
 * clear an offered file, and a folder that cannot be made makes write fail with a named error.
 * standardFolder is derived from XDG_STATE_HOME, falling back to HOME. Each fixture test works in
 * its own temporary folder, keyed by pid and test name.
 */
#include "desktop/logic/autosave.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/logic/test_files.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// A pid no process has any more: a child that has ended and was reaped.
long DeadPid() {
  // The child leaves at once with _exit, skipping exit handlers and the test framework's teardown;
  // waitpid reaps it, so its pid no longer names a live process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class AutosaveStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pid and test name keep concurrent runs and different tests apart; remove_all clears anything
    // an earlier run left.
    dir_ = fs::temp_directory_path() / ("kavrel_autosave_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(AutosaveStore, OffersOnlyTheFilesOfProcessesThatEnded) {
  const TProcessMark self = TProcessMark::current();
  ASSERT_TRUE(self.running());
  struct Writer {
    const char* name;
    TProcessMark mark;
    bool offered;
  };
  // A reused pid is expected to be offered only when the start mark is known (non-zero); with a
  // start of 0 it cannot be told apart from this process.
  const Writer writers[] = {
      {"this process", self, false},
      {"another running instance", TProcessMark::of(static_cast<long>(::getppid())), false},
      {"an ended process", {DeadPid(), 0}, true},
      // Same pid, another start: the pid was taken again by someone else.
      {"a reused pid", {self.pid, self.start + 1}, self.start != 0},
  };
  // Pre-incremented, it gives the writers the serials 1 to 4, so no write replaces another.
  int serial = 0;
  for (const Writer& w : writers) {
    std::string error;
    // The original path holds a newline to check that it is stored and read back intact.
    ASSERT_TRUE(TAutosaveStore(dir_.string(), w.mark).write(++serial, w.name, "/m/line\nbreak.gmdl", "<doc/>", error))
        << error;
  }
  std::vector<std::string> offered;
  for (const TAutosaved& f : TAutosaveStore(dir_.string()).leftovers()) {
    offered.push_back(f.name);
    EXPECT_EQ(ReadAll(f.document), "<doc/>");
    EXPECT_EQ(f.original, "/m/line\nbreak.gmdl");
  }
  std::vector<std::string> expected;
  for (const Writer& w : writers)
    if (w.offered) expected.emplace_back(w.name);
  // Both lists are sorted because leftovers() need not follow the table's order.
  std::sort(offered.begin(), offered.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(offered, expected);
}

TEST_F(AutosaveStore, RemovedWhenSavedDiscardedOrSetAside) {
  // Every write carries a dead pid, so each file is a leftover until it is removed.
  const TProcessMark gone{DeadPid(), 0};
  TAutosaveStore store(dir_.string(), gone);
  std::string error;
  ASSERT_TRUE(store.write(1, "Modelo1", "", "<uno/>", error)) << error;
  ASSERT_TRUE(store.write(2, "Modelo2", "", "<dos/>", error)) << error;
  ASSERT_TRUE(store.write(3, "Modelo3", "", "<tres/>", error)) << error;
  // Rewriting serial 2 replaces its document and makes it the newest; with serial 1 removed, the
  // oldest-first order is Modelo3 and then Modelo2.
  ASSERT_TRUE(store.write(2, "Modelo2", "", "<dos, otra vez/>", error)) << error;
  store.remove(1);
  auto found = store.leftovers();
  // Oldest first: Modelo2 was written again last.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "Modelo3");
  EXPECT_EQ(found[1].name, "Modelo2");
  EXPECT_EQ(ReadAll(found[1].document), "<dos, otra vez/>");
  TAutosaveStore::discard(found[1]);
  // setAside keeps the content under the document's path plus ".ilegible" and returns that path.
  const std::string aside = TAutosaveStore::setAside(found[0]);
  EXPECT_EQ(aside, found[0].document + ".ilegible");
  EXPECT_EQ(ReadAll(aside), "<tres/>");
  EXPECT_TRUE(store.leftovers().empty());
  // Nothing but the file set aside is left behind.
  std::vector<fs::path> left;
  // Only the set-aside file may remain: the store's own record of the other entries must be gone
  // as well.
  for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path());
  EXPECT_EQ(left, std::vector<fs::path>{aside});

  // A folder that cannot be made is a clear failure.
  std::ofstream(dir_ / "archivo") << "x";
  // A folder cannot be made beneath a regular file, so write fails and its error names that file.
  TAutosaveStore blocked((dir_ / "archivo" / "autosave").string());
  EXPECT_FALSE(blocked.write(1, "Modelo1", "", "<uno/>", error));
  EXPECT_NE(error.find("archivo"), std::string::npos) << error;
}

TEST(AutosaveFolder, FollowsTheUsersStateFolder) {
  struct Case {
    const char* state;
    const char* home;
    std::string folder;
  };
  // An absolute XDG_STATE_HOME is used as given; an unset or relative one falls back to
  // HOME/.local/state; with neither set, the result is empty.
  const Case cases[] = {
      {"/estado", "/home/ana", "/estado/kavrel/autosave"},
      {nullptr, "/home/ana", "/home/ana/.local/state/kavrel/autosave"},
      {"relativo", "/home/ana", "/home/ana/.local/state/kavrel/autosave"},
      {nullptr, nullptr, ""},
  };
  // Saved so that the loop's changes to the environment can be undone for the rest of the run.
  const std::string oldState = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    c.state ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(TAutosaveStore::standardFolder(), c.folder);
  }
  // Restores both variables; HOME is set back even if it was absent, to an empty value.
  oldState.empty() ? ::unsetenv("XDG_STATE_HOME") : ::setenv("XDG_STATE_HOME", oldState.c_str(), 1);
  ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace kavrel
