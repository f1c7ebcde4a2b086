/*
 * Tests the Unix-socket transport of a conversation: SendFrame and ReceiveFrame over a socketpair,
 * TSocketListener placing its socket under the runtime folder, and TSocketConversation talking to
 * a thread that acts as the server. Each socket test first points XDG_RUNTIME_DIR at a fresh
 * temporary folder through RuntimeFolder, so the listener's path is built inside that folder and
 * removed afterwards. The frame test checks that frames keep their exact bytes, including CR LF,
 * empty payloads and non-ASCII text. It also checks that a timeout, an oversized header and a
 * closed peer each give their own result. The conversation test checks pokes and requests against
 * the server and that the loss is reported once, as Closed.
 */
#include "simulator/frontend/socket_conversation.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace kavrel {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

// A private runtime folder for the sockets of one test, removed afterwards.
class RuntimeFolder {
 public:
  // mkdtemp replaces the trailing X's of the template in place, so tmpl must be a writable array;
  // any earlier XDG_RUNTIME_DIR is saved before it is overwritten.
  RuntimeFolder() {
    char tmpl[] = "/tmp/kavrel-sock-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) old_ = old;
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  ~RuntimeFolder() {
    // An empty old_ means the variable was unset or empty before, so it is unset rather than
    // restored; remove_all then deletes the folder with every socket made in it.
    if (old_.empty()) ::unsetenv("XDG_RUNTIME_DIR");
    else ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    fs::remove_all(dir_);
  }
  const std::string& dir() const { return dir_; }

 private:
  // dir_ is the created folder; old_ is the earlier XDG_RUNTIME_DIR, empty when there was none.
  std::string dir_, old_;
};

TEST(SocketFrames, CarryTextAndRefuseWhatDoesNotFit) {
  int sv[2];
  // A connected pair of stream sockets: what is written on sv[0] is read on sv[1], so frames can
  // be checked without a listener.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  const std::string text = "ERROR C Error en linea 3 -> x\r\nError en linea 7 -> ñ";
  std::string got;
  ASSERT_EQ(SendFrame(sv[0], text, milliseconds(500)), TFrameResult::Ok);
  // The empty frame is sent right behind the first, so the receiver must split the stream by frame
  // length rather than by read boundaries.
  ASSERT_EQ(SendFrame(sv[0], "", milliseconds(500)), TFrameResult::Ok);
  EXPECT_EQ(ReceiveFrame(sv[1], got, milliseconds(500)), TFrameResult::Ok);
  EXPECT_EQ(got, text);
  // got is reused, so the empty result shows that a receive overwrites the string rather than
  // appending to it.
  EXPECT_EQ(ReceiveFrame(sv[1], got, milliseconds(500)), TFrameResult::Ok);
  EXPECT_EQ(got, "");
  // Nothing arrives: the wait ends.
  EXPECT_EQ(ReceiveFrame(sv[1], got, milliseconds(30)), TFrameResult::TimedOut);
  // A length beyond the bound is never allocated.
  ASSERT_EQ(::write(sv[0], "\xff\xff\xff\xff", 4), 4);
  // The header alone makes ReceiveFrame answer Closed, not TimedOut, although no body follows.
  EXPECT_EQ(ReceiveFrame(sv[1], got, milliseconds(500)), TFrameResult::Closed);
  ::close(sv[0]);
  // With the writing end closed, the read meets end of stream and also answers Closed.
  EXPECT_EQ(ReceiveFrame(sv[1], got, milliseconds(500)), TFrameResult::Closed);
  ::close(sv[1]);
}

TEST(SocketPath, PrivateFolderAndSocketOfThisUserOnly) {
  RuntimeFolder rt;
  TSocketListener listener;
  std::string error;
  // The path is built from both names as the runtime folder, then kavrel, then first.second, and
  // the kavrel folder is created if missing.
  ASSERT_TRUE(listener.Listen("Tessaro", "Tessaro2DDEServer", error)) << error;
  EXPECT_EQ(listener.getPath(), rt.dir() + "/kavrel/Tessaro.Tessaro2DDEServer");
  struct stat st {};
  ASSERT_EQ(::stat((rt.dir() + "/kavrel").c_str(), &st), 0);
  // Masking with 0777 drops the file-type bits, so only the permission bits are compared: the
  // folder is owner-only, and the socket is readable and writable by its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(listener.getPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A second server on the same name is refused while the first answers.
  TSocketListener second;
  // The first listener is still alive, so the second Listen must not take over its path.
  EXPECT_FALSE(second.Listen("Tessaro", "Tessaro2DDEServer", error));

  // A folder others may enter is refused.
  ::chmod((rt.dir() + "/kavrel").c_str(), 0755);
  std::string path;
  // Once group or others may enter the folder, the path is refused, and the error is matched only
  // by a fragment of its message.
  EXPECT_FALSE(TessaroSocketPath("A", "B", path, error));
  EXPECT_NE(error.find("no es privada"), std::string::npos);
}

TEST(SocketConversation, PokeRequestAndTheServerEndingIt) {
  RuntimeFolder rt;
  TSocketListener listener;
  std::string error;
  ASSERT_TRUE(listener.Listen("S", "T", error)) << error;
  // The server keeps the last poked text and closes after the second request.
  std::thread server([&] {
    // The server accepts a single client; a failed ASSERT here only leaves the lambda, so the
    // client side then sees no answers.
    const int c = listener.Accept(milliseconds(5000));
    ASSERT_GE(c, 0);
    EXPECT_TRUE(PeerIsSameUser(c));
    std::string frame, item = "";
    // Only requests count toward the two after which the server closes; pokes do not.
    for (int requests = 0; requests < 2;) {
      if (ReceiveFrame(c, frame, milliseconds(5000)) != TFrameResult::Ok) break;
      // A frame whose first byte is 'P' is a poke whose payload follows the first NUL and is kept
      // as the item; any other frame is a request, answered with '+' and the kept item.
      if (frame[0] == 'P') {
        item = frame.substr(frame.find('\0') + 1);
        SendFrame(c, "+", milliseconds(500));
      } else {
        ++requests;
        SendFrame(c, "+" + item, milliseconds(500));
      }
    }
    ::close(c);
  });
  // An empty first argument gives nothing to start, so open can only connect to a server that
  // already listens.
  TSocketConversation conv({}, std::chrono::seconds(5));
  std::vector<IDdeConversation::Ending> endings;
  // Each loss is recorded, so the test can check that it is reported once and with its cause.
  conv.setOnLost([&](IDdeConversation::Ending e) { endings.push_back(e); });
  ASSERT_TRUE(conv.open("S", "T")) << conv.getError();
  conv.poke("I", "END OK\r\nsegunda");
  // The reply's leading '+' is removed and the CR LF inside the poked text survives the round
  // trip.
  EXPECT_EQ(conv.request("I"), "END OK\r\nsegunda");
  // This is the server's second and last request; after answering it, the server closes the
  // socket.
  EXPECT_EQ(conv.request("I"), "END OK\r\nsegunda");
  // Joining makes sure the server has closed before the next calls, so both calls meet a closed
  // peer.
  server.join();
  conv.poke("I", "QUIT");
  EXPECT_EQ(conv.request("I"), "");  // already lost: nothing more is sent
  // A single Closed ending, although two calls were made after the loss.
  EXPECT_EQ(endings, std::vector<IDdeConversation::Ending>{IDdeConversation::Ending::Closed});
}

TEST(SocketConversation, NoServerAndNothingToStart) {
  RuntimeFolder rt;
  TSocketConversation conv({}, std::chrono::seconds(1));
  // Nothing listens at the path for these names and nothing is started, so open fails.
  EXPECT_FALSE(conv.open("Nadie", "Aqui"));
  // The program path does not exist inside the fresh folder, so starting it fails and the error
  // names it.
  TSocketConversation missing({rt.dir() + "/no-such-program"}, std::chrono::seconds(1));
  EXPECT_FALSE(missing.open("Nadie", "Aqui"));
  EXPECT_NE(missing.getError().find("no-such-program"), std::string::npos);
}

}  // namespace
}  // namespace kavrel
