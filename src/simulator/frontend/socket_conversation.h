#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/frontend/remote_control.h"

namespace kavrel {

// The conversation with the external simulator over a local socket.
//
// The socket of a service and topic is "<service>.<topic>" inside "kavrel"
// in the user's runtime folder ($XDG_RUNTIME_DIR), or inside
// "/tmp/kavrel-<uid>" without one; the folder is created with mode 0700 and
// refused when another user owns it or others may enter it.
//
// Frames: a 4-byte big-endian length and that many bytes of UTF-8 text.
// Requests: "P" + item + NUL + text (poke) and "R" + item (request). Every
// request gets one answer frame: "+" + the item's text (empty for a poke),
// or "-" + a reason. A poke is answered only after the server handled it.
// Either end refuses a peer that runs as another user.

// The path of the socket; false with the reason in `error` when the folder
// cannot be made private or the path is too long for a socket.
bool TessaroSocketPath(const std::string& service, const std::string& topic, std::string& path,
                       std::string& error);

enum class TFrameResult { Ok, Closed, TimedOut };
inline constexpr size_t kMaxFrameBytes = size_t{16} << 20;
TFrameResult SendFrame(int fd, std::string_view data, std::chrono::milliseconds timeout);
// A frame longer than kMaxFrameBytes is taken as a closed conversation.
TFrameResult ReceiveFrame(int fd, std::string& data, std::chrono::milliseconds timeout);
// Whether the peer of a connected local socket runs as this process's user.
bool PeerIsSameUser(int fd);

// The client. When no server answers, `serverCommand` (program and
// arguments; empty for none) is started once and the link tried again until
// `timeout` runs out. Every answer must arrive within `timeout`.
class TSocketConversation : public IDdeConversation {
 public:
  TSocketConversation(std::vector<std::string> serverCommand, std::chrono::seconds timeout);
  ~TSocketConversation() override;

  bool open(const std::string& service, const std::string& topic) override;
  void poke(const std::string& item, const std::string& text) override;
  std::string request(const std::string& item) override;
  void close() override;

  // Why open failed, for the caller's own messages.
  const std::string& getError() const { return error_; }
  // The simulator this conversation started (leader of its own process
  // group), or -1.
  pid_t getServerProcess() const { return server_; }

 private:
  bool TryConnect(const std::string& path);
  bool StartServer();
  bool Ask(const std::string& frame, std::string& answer);
  void ReapServer();

  std::vector<std::string> serverCommand_;
  std::chrono::milliseconds timeout_;
  int fd_ = -1;
  pid_t server_ = -1;
  bool gaveUp_ = false;  // an answer or the server's listening did not come in time
  std::string error_;
};

// The server's end: listens on the socket of a service and topic.
class TSocketListener {
 public:
  TSocketListener() = default;
  ~TSocketListener();
  TSocketListener(const TSocketListener&) = delete;
  TSocketListener& operator=(const TSocketListener&) = delete;

  // False when the folder is not private, another server answers on the
  // socket, or the socket cannot be made. A stale socket file is replaced.
  bool Listen(const std::string& service, const std::string& topic, std::string& error);
  // The next conversation of this user (others are refused), or -1 when none
  // came within `timeout`.
  int Accept(std::chrono::milliseconds timeout);
  const std::string& getPath() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace kavrel
