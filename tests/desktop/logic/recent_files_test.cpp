/*
 * Checks the recent-files list: the newest first, each file once however its path is spelled, at
 * most eight entries, the stored order kept on reading back, and missing files dropped on request.
 * A menu caption numbers its entry from 1 and escapes the path.
 */
#include "desktop/logic/recent_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kavrel {
namespace {

namespace fs = std::filesystem;

TEST(RecentFiles, MostRecentFirstEachOnceAtMostEight) {
  // The process id keeps this folder apart from other runs of the test.
  const fs::path dir = fs::temp_directory_path() / ("kavrel_recent_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  auto file = [&](int i) { return (dir / ("m" + std::to_string(i) + ".gmdl")).string(); };
  // The files are really written because dropMissing looks for them on disk.
  for (int i = 0; i < 10; ++i) std::ofstream(file(i)) << "x";

  TRecentFiles recent;
  for (int i = 0; i < 10; ++i) recent.add(file(i));
  // The same file by another spelling moves to the front instead of repeating.
  recent.add((dir / "sub" / ".." / "m5.gmdl").string());
  // Ten adds leave m9 down to m2. Re-adding m5 moves it to the front, so the list stays at eight
  // and m1 does not return.
  EXPECT_EQ(recent.paths(),
            (std::vector<std::string>{file(5), file(9), file(8), file(7), file(6), file(4), file(3), file(2)}));

  // Read back, the stored order holds; repeats and blanks go.
  const TRecentFiles stored({file(1), "", file(2), file(1)});
  EXPECT_EQ(stored.paths(), (std::vector<std::string>{file(1), file(2)}));

  fs::remove(file(9));
  fs::remove(file(2));
  // dropMissing returns true when it removed an entry; the second call finds nothing to remove and
  // returns false.
  EXPECT_TRUE(recent.dropMissing());
  EXPECT_EQ(recent.paths(), (std::vector<std::string>{file(5), file(8), file(7), file(6), file(4), file(3)}));
  EXPECT_FALSE(recent.dropMissing());
  fs::remove_all(dir);
}

TEST(RecentFiles, MenuCaptionsShowTheWholePath) {
  EXPECT_EQ(RecentFileCaption(0, "/m/a.gmdl"), "&1 /m/a.gmdl");
  // The index counts from 0 but shows from 1, and an & in the path is doubled so it is not taken
  // as a mnemonic.
  EXPECT_EQ(RecentFileCaption(7, "/m/R&D/a.gmdl"), "&8 /m/R&&D/a.gmdl");
}

}  // namespace
}  // namespace kavrel
