/*
 * Tests that PrepareUserClasses creates and maintains the user's class store from the shipped one,
 * and that UserDataDir picks the user folder from the environment. Each test gets a temporary
 * folder holding a shipped gClasses.xml and a user folder path that does not exist yet. It calls
 * PrepareUserClasses again to play a later start of the program, and checks the returned
 * TUserClasses fields (store, copied, added, error) against the files read back from disk.
 * UserClassesNotice turns a result into the text shown to the user, and is empty when nothing
 * needs telling.
 */
#include "workspace/user_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "workspace/data_files.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, so the comparisons below are byte for byte against
// what Store produced.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
// The temporary stream is closed at the end of the statement, so the file is complete before the
// next PrepareUserClasses call reads it.
void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A class store holding one class per name, each with a body that tells it apart.
std::string Store(std::initializer_list<std::pair<const char*, const char*>> classes) {
  // For example, Store({{"A", "v1"}}) yields one moduleclass line with className="A" and
  // ClassDescrip="v1". The body records which version or which user a class came from.
  std::string text = "<?xml version=\"1.0\"?>\n<gmodel>\n  <gclasses>\n";
  for (const auto& [name, body] : classes)
    text += std::string("    <moduleclass className=\"") + name + "\" ClassDescrip=\"" + body + "\"/>\n";
  return text + "  </gclasses>\n</gmodel>\n";
}

class UserClassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and separate tests from sharing a
    // folder. Removing it first clears anything left by an interrupted run.
    dir_ = fs::temp_directory_path() / ("kavrel_user_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "shipped");
    shipped_ = dir_ / "shipped" / "gClasses.xml";
    // The user folder is left uncreated, so PrepareUserClasses has to make it on the first start.
    user_ = dir_ / "user" / "kavrel";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_, shipped_, user_;
};

TEST_F(UserClassesTest, TheFirstStartCopiesTheShippedStoreAndLaterStartsKeepTheUsersChanges) {
  const std::string v1 = Store({{"Llegadas", "v1"}, {"Sumidero", "v1"}});
  WriteAll(shipped_, v1);
  TUserClasses r = PrepareUserClasses(shipped_, user_);
  // ASSERT, because the reads below would otherwise use a wrong or empty path.
  ASSERT_EQ(r.store, user_ / "gClasses.xml") << r.error;
  EXPECT_TRUE(r.copied);
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(ReadAll(r.store), v1);
  EXPECT_EQ(UserClassesNotice(r), "") << "a first copy is not announced";

  const std::string mine = Store({{"Llegadas", "mine"}, {"Propia", "mine"}});
  WriteAll(r.store, mine);
  // This second call plays a later start of the program. The store exists now, so nothing is
  // copied or added.
  r = PrepareUserClasses(shipped_, user_);
  EXPECT_FALSE(r.copied);
  EXPECT_TRUE(r.added.empty());
  EXPECT_EQ(ReadAll(r.store), mine) << "Sumidero, deleted by the user, is not brought back";
  // The shipped file is only read, never written.
  EXPECT_EQ(ReadAll(shipped_), v1);
}

TEST_F(UserClassesTest, ALaterVersionAddsItsNewClassesOnceAndNeverReplacesTheUsers) {
  WriteAll(shipped_, Store({{"Llegadas", "v1"}, {"Sumidero", "v1"}}));
  const fs::path store = PrepareUserClasses(shipped_, user_).store;
  // The user changed Llegadas, deleted Sumidero and made a class the next version also ships.
  WriteAll(store, Store({{"Llegadas", "mine"}, {"servidor", "mine"}}));
  // The user's "servidor" differs from the shipped "Servidor" only in case. The expected added
  // list holds just Cola, so the name match ignores case, and Sumidero, offered before and
  // deleted, is not offered again.
  WriteAll(shipped_, Store({{"Llegadas", "v2"}, {"Sumidero", "v2"}, {"Servidor", "v2"}, {"Cola", "v2"}}));

  TUserClasses r = PrepareUserClasses(shipped_, user_);
  EXPECT_EQ(r.added, std::vector<std::string>{"Cola"});
  EXPECT_NE(UserClassesNotice(r).find("Cola"), std::string::npos) << UserClassesNotice(r);
  EXPECT_NE(UserClassesNotice(r).find(store.string()), std::string::npos) << UserClassesNotice(r);
  const std::string after = ReadAll(store);
  EXPECT_NE(after.find("className=\"Llegadas\" ClassDescrip=\"mine\""), std::string::npos) << after;
  EXPECT_NE(after.find("className=\"servidor\" ClassDescrip=\"mine\""), std::string::npos) << after;
  EXPECT_NE(after.find("className=\"Cola\" ClassDescrip=\"v2\""), std::string::npos) << after;
  EXPECT_EQ(after.find("Sumidero"), std::string::npos) << after;
  // The quoted "v2" of Cola begins 19 characters after its C, so searching from +20 passes it. Any
  // later match would be a second class taken from v2.
  EXPECT_EQ(after.find("\"v2\"", after.find("Cola") + 20), std::string::npos) << "only Cola comes from v2: " << after;

  // Told once: the user may delete Cola now and it stays deleted.
  WriteAll(store, Store({{"Llegadas", "mine"}}));
  // Cola was already offered once, so deleting it is final and the store is left byte for byte as
  // the user wrote it.
  r = PrepareUserClasses(shipped_, user_);
  EXPECT_TRUE(r.added.empty());
  EXPECT_EQ(ReadAll(store), Store({{"Llegadas", "mine"}}));
}

// This user store was not made by an earlier PrepareUserClasses call. Every shipped class it lacks
// is added, and its own classes are kept.
TEST_F(UserClassesTest, AStoreFromBeforeTheOfferedListGetsTheShippedClassesItLacks) {
  fs::create_directories(user_);
  WriteAll(user_ / "gClasses.xml", Store({{"Propia", "mine"}}));
  WriteAll(shipped_, Store({{"Llegadas", "v1"}}));
  const TUserClasses r = PrepareUserClasses(shipped_, user_);
  EXPECT_EQ(r.added, std::vector<std::string>{"Llegadas"});
  EXPECT_NE(ReadAll(r.store).find("Propia"), std::string::npos);
}

TEST_F(UserClassesTest, FailuresLeaveEveryFileAsItWasAndSayWhy) {
  // Nothing shipped and no copy: no store.
  TUserClasses r = PrepareUserClasses(dir_ / "none.xml", user_);
  EXPECT_TRUE(r.store.empty());
  EXPECT_NE(r.error.find("none.xml"), std::string::npos) << r.error;
  // No user folder known.
  WriteAll(shipped_, Store({{"Llegadas", "v1"}}));
  r = PrepareUserClasses(shipped_, fs::path());
  EXPECT_TRUE(r.store.empty());
  EXPECT_FALSE(r.error.empty());
  // A user folder that cannot be made.
  WriteAll(dir_ / "file", "x");
  // The parent is a regular file, so the folder cannot be created. The error then carries the
  // expected message text.
  r = PrepareUserClasses(shipped_, dir_ / "file" / "kavrel");
  EXPECT_TRUE(r.store.empty());
  EXPECT_NE(r.error.find("no se pudo crear"), std::string::npos) << r.error;
  // A broken user store is left for the loader to report, and still is the store.
  fs::create_directories(user_);
  WriteAll(user_ / "gClasses.xml", "<gmodel><gclasses>");
  // The malformed store is neither fixed nor replaced. An error is set, yet the store path is
  // still returned.
  r = PrepareUserClasses(shipped_, user_);
  EXPECT_EQ(r.store, user_ / "gClasses.xml");
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(ReadAll(r.store), "<gmodel><gclasses>");
  // The shipped store gone: the user's copy still serves.
  fs::remove(shipped_);
  WriteAll(user_ / "gClasses.xml", Store({{"Propia", "mine"}}));
  r = PrepareUserClasses(shipped_, user_);
  // Without the shipped file the existing user copy is enough, and no error is reported.
  EXPECT_EQ(r.store, user_ / "gClasses.xml");
  EXPECT_TRUE(r.error.empty()) << r.error;
}

TEST(UserDataDir, FollowsXdgDataHomeThenHome) {
  // getenv may return null, so both values are saved as strings and restored at the end.
  const std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", "/home/ana", 1);
  ::setenv("XDG_DATA_HOME", "/datos", 1);
  EXPECT_EQ(UserDataDir(), fs::path("/datos/kavrel"));
  ::setenv("XDG_DATA_HOME", "relativa", 1);  // not absolute: ignored
  EXPECT_EQ(UserDataDir(), fs::path("/home/ana/.local/share/kavrel"));
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  // With neither variable set, no user folder is known and an empty path is returned.
  EXPECT_EQ(UserDataDir(), fs::path());
  if (!oldHome.empty()) ::setenv("HOME", oldHome.c_str(), 1);
  if (!oldXdg.empty()) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

}  // namespace
}  // namespace kavrel
