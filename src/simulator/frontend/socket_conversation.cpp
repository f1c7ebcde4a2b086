/*
 * Carries request and answer frames between a client and a simulator server over a Unix-domain
 * stream socket kept in a per-user private folder. The client connects to the socket of a service
 * and topic. When nothing answers, it spawns the server command in its own process group and
 * retries until its timeout. Each poke or request is one frame sent and one answer frame read,
 * each waited for with poll against a fixed deadline. A refused or failed exchange closes the
 * link, and the destructor closes and then reaps any server this client started. The listener
 * probes for a live server, replaces a stale socket file, binds with owner-only permissions and
 * accepts only peers of the same user.
 */
#include "simulator/frontend/socket_conversation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace kavrel {

namespace {

using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Creates `dir` (mode 0700) when missing and accepts it only when it is a
// real folder of this user that nobody else may enter.
bool PrivateFolder(const std::string& dir, std::string& error) {
  // EEXIST is accepted here because an existing path is vetted by the lstat check below rather
  // than trusted.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "no se puede crear la carpeta \"" + dir + "\": " + std::strerror(errno);
    return false;
  }
  // lstat does not follow a symlink, so a link planted at the path fails S_ISDIR. The 077 mask
  // refuses any group or other bit: 0750 & 077 = 050, refused.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 077) != 0) {
    error = "la carpeta \"" + dir + "\" no es privada de este usuario";
    return false;
  }
  return true;
}

// The >= test keeps room for the terminating NUL that memcpy copies, so a path exactly
// sizeof(sun_path) bytes long is refused.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Waits until `fd` is ready for `events` before `deadline`.
TFrameResult WaitFor(int fd, short events, SteadyClock::time_point deadline) {
  // The remaining time is recomputed from the fixed deadline on each pass, so EINTR retries never
  // stretch the total wait. Less than 1 ms left truncates to 0 and counts as timed out. A hang-up
  // also makes poll return > 0, and the following send or recv then reports the closure.
  for (;;) {
    const auto left = std::chrono::duration_cast<Ms>(deadline - SteadyClock::now()).count();
    if (left <= 0) return TFrameResult::TimedOut;
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r > 0) return TFrameResult::Ok;
    if (r < 0 && errno != EINTR) return TFrameResult::Closed;
  }
}

TFrameResult WriteAll(int fd, const char* data, size_t size, SteadyClock::time_point deadline) {
  while (size > 0) {
    if (TFrameResult w = WaitFor(fd, POLLOUT, deadline); w != TFrameResult::Ok) return w;
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. MSG_DONTWAIT keeps
    // a send from blocking past the deadline; EAGAIN goes back to poll.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return TFrameResult::Closed;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return TFrameResult::Ok;
}

TFrameResult ReadAll(int fd, char* data, size_t size, SteadyClock::time_point deadline) {
  while (size > 0) {
    if (TFrameResult w = WaitFor(fd, POLLIN, deadline); w != TFrameResult::Ok) return w;
    // recv returns 0 on an orderly close by the peer, which the check below maps to Closed.
    const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return TFrameResult::Closed;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return TFrameResult::Ok;
}

}  // namespace

// XDG_RUNTIME_DIR is used only when it is absolute. Checking the length here means every later
// bind or connect on this path fits in sun_path.
bool TessaroSocketPath(const std::string& service, const std::string& topic, std::string& path,
                       std::string& error) {
  std::string dir;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') dir = std::string(runtime) + "/kavrel";
  else dir = "/tmp/kavrel-" + std::to_string(::getuid());
  if (!PrivateFolder(dir, error)) return false;
  path = dir + "/" + service + "." + topic;
  sockaddr_un addr;
  if (!FillAddress(path, addr)) {
    error = "la ruta del socket es demasiado larga: " + path;
    return false;
  }
  return true;
}

TFrameResult SendFrame(int fd, std::string_view data, Ms timeout) {
  // An oversized frame is refused before anything is written, so the peer never sees a partial
  // header.
  if (data.size() > kMaxFrameBytes) return TFrameResult::Closed;
  const auto deadline = SteadyClock::now() + timeout;
  const uint32_t n = static_cast<uint32_t>(data.size());
  // Big-endian length: 300 = 0x0000012C is sent as the bytes 00 00 01 2C. The header and body
  // share one deadline.
  const char head[4] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                        static_cast<char>(n)};
  if (TFrameResult r = WriteAll(fd, head, 4, deadline); r != TFrameResult::Ok) return r;
  return WriteAll(fd, data.data(), data.size(), deadline);
}

TFrameResult ReceiveFrame(int fd, std::string& data, Ms timeout) {
  const auto deadline = SteadyClock::now() + timeout;
  unsigned char head[4];
  if (TFrameResult r = ReadAll(fd, reinterpret_cast<char*>(head), 4, deadline); r != TFrameResult::Ok) return r;
  // Rebuilds the length from the header, e.g. 00 00 01 2C gives 300.
  const size_t n = (size_t{head[0]} << 24) | (size_t{head[1]} << 16) | (size_t{head[2]} << 8) | head[3];
  // The limit is checked before allocating, so a bogus header cannot force a huge buffer.
  if (n > kMaxFrameBytes) return TFrameResult::Closed;
  // A zero-length frame leaves data empty, and ReadAll with size 0 returns Ok at once.
  data.assign(n, '\0');
  return ReadAll(fd, data.data(), n, deadline);
}

// SO_PEERCRED reports the peer's credentials. A failing getsockopt counts as a different user.
bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// --- client ----------------------------------------------------------------

TSocketConversation::TSocketConversation(std::vector<std::string> serverCommand, std::chrono::seconds timeout)
    : serverCommand_(std::move(serverCommand)), timeout_(timeout) {}

// Closing first lets a server that answered see the link end and exit by itself within
// ReapServer's grace period.
TSocketConversation::~TSocketConversation() {
  close();
  ReapServer();
}

// A refused connect leaves error_ empty, which open reads as "nobody is listening". A server of
// another user sets error_, which stops open from starting its own.
bool TSocketConversation::TryConnect(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return false;
  }
  if (!PeerIsSameUser(fd)) {
    ::close(fd);
    error_ = "el servidor de " + path + " es de otro usuario";
    return false;
  }
  fd_ = fd;
  return true;
}

// argv points into serverCommand_'s own strings. posix_spawn does not search PATH, so argv[0] is
// used as written. posix_spawn returns its error number instead of setting errno, hence
// strerror(rc).
bool TSocketConversation::StartServer() {
  if (serverCommand_.empty()) return false;
  std::vector<char*> argv;
  for (std::string& a : serverCommand_) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The server's standard output is not ours: what the command line prints
  // stays its own.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only stdin and stdout are redirected; stderr stays inherited.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // A process group of its own, so that ending it reaches whatever it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Process group 0 makes the child's group id equal its pid, which ReapServer's kill(-server_)
  // relies on.
  posix_spawnattr_setpgroup(&attributes, 0);
  const int rc = ::posix_spawn(&server_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    server_ = -1;
    error_ = "no se pudo iniciar " + serverCommand_[0] + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

bool TSocketConversation::open(const std::string& service, const std::string& topic) {
  close();
  error_.clear();
  std::string path;
  if (!TessaroSocketPath(service, topic, path, error_)) return false;
  if (TryConnect(path)) return true;
  // A connect refused by another user's server fails open without starting one.
  if (!error_.empty() || !StartServer()) return false;
  // The server needs a moment to listen; it is given until the timeout,
  // and given up as soon as it ends.
  const auto deadline = SteadyClock::now() + timeout_;
  while (SteadyClock::now() < deadline) {
    if (TryConnect(path)) return true;
    if (!error_.empty()) return false;
    int status = 0;
    // WNOHANG returning the pid means the server already exited and is now reaped, so server_ is
    // cleared and ReapServer has nothing to wait for.
    if (::waitpid(server_, &status, WNOHANG) == server_) {
      server_ = -1;
      error_ = serverCommand_[0] + " terminó sin atender la conversación";
      return false;
    }
    std::this_thread::sleep_for(Ms(20));
  }
  error_ = serverCommand_[0] + " no atendió la conversación a tiempo";
  // Marks the server as unresponsive, so ReapServer signals it without the two-second grace.
  gaveUp_ = true;
  return false;
}

bool TSocketConversation::Ask(const std::string& frame, std::string& answer) {
  if (fd_ < 0) return false;
  TFrameResult r = SendFrame(fd_, frame, timeout_);
  if (r == TFrameResult::Ok) r = ReceiveFrame(fd_, answer, timeout_);
  // Only an answer starting with '+' succeeds, and the marker is stripped. A '-' or empty answer
  // falls through as a refusal.
  if (r == TFrameResult::Ok && !answer.empty() && answer[0] == '+') {
    answer.erase(0, 1);
    return true;
  }
  if (r == TFrameResult::TimedOut) gaveUp_ = true;
  // A refused request ends the conversation as a closed link does: the
  // server no longer speaks the same protocol.
  close();
  // Lost learns whether the link timed out or closed; close has already run, so fd_ is -1 and
  // later calls fail at once.
  Lost(r == TFrameResult::TimedOut ? Ending::TimedOut : Ending::Closed);
  return false;
}

void TSocketConversation::poke(const std::string& item, const std::string& text) {
  // Item "X" and text "5" give the bytes P X NUL 5. The answer is discarded, so a failure shows
  // only through Lost and the closed link.
  std::string frame = "P" + item;
  frame.push_back('\0');
  frame += text;
  std::string answer;
  Ask(frame, answer);
}

std::string TSocketConversation::request(const std::string& item) {
  std::string answer;
  // An empty string is returned both for a failed request and for an empty item text.
  return Ask("R" + item, answer) ? answer : std::string();
}

void TSocketConversation::close() {
  // Resetting fd_ makes a second call do nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// A server this conversation started ends with it. One that answered ends
// by itself once the link is closed and is given a moment to; one that did
// not answer in time (or does not end) is ended: SIGTERM to its process
// group, SIGKILL a second later, and it is waited for, so that nothing it
// started is left running.
void TSocketConversation::ReapServer() {
  // A 0 is skipped as well, since kill with -0 would signal this process's own group.
  if (server_ <= 0) return;
  const auto ended = [&](Ms within) {
    for (const auto until = SteadyClock::now() + within;;) {
      int status = 0;
      const pid_t r = ::waitpid(server_, &status, WNOHANG);
      // A waitpid error other than EINTR, such as ECHILD, also counts as ended, so the loop never
      // waits on a pid that is no longer its child.
      if (r == server_ || (r < 0 && errno != EINTR)) return true;
      if (SteadyClock::now() >= until) return false;
      std::this_thread::sleep_for(Ms(20));
    }
  };
  // An unresponsive server gets no grace, then SIGTERM, 1 s, SIGKILL and up to 5 s of waiting.
  if (!ended(gaveUp_ ? Ms(0) : Ms(2000))) {
    ::kill(-server_, SIGTERM);
    if (!ended(Ms(1000))) {
      ::kill(-server_, SIGKILL);
      ended(Ms(5000));
    }
  }
  server_ = -1;
}

// --- server ----------------------------------------------------------------

TSocketListener::~TSocketListener() {
  // The file is unlinked only while this listener holds a socket, so a failed Listen never removes
  // another server's file.
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
}

bool TSocketListener::Listen(const std::string& service, const std::string& topic, std::string& error) {
  if (!TessaroSocketPath(service, topic, path_, error)) return false;
  sockaddr_un addr;
  // The result is not checked because TessaroSocketPath has already confirmed the path fits.
  FillAddress(path_, addr);
  // A server that answers keeps its socket; a file nobody answers on is stale.
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe >= 0) {
    // A successful connect means a live server. Otherwise the file is stale or absent, and it is
    // unlinked before binding.
    const bool answered = ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(probe);
    if (answered) {
      error = "ya hay un servidor en " + path_;
      return false;
    }
  }
  ::unlink(path_.c_str());
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // umask 077 during bind creates the socket file without group or other bits. The chmod below
  // then sets exactly 0600. umask is process-wide.
  const mode_t old = ::umask(077);
  const bool bound = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::umask(old);
  if (!bound || ::chmod(path_.c_str(), 0600) != 0 || ::listen(fd_, 4) != 0) {
    error = "no se pudo escuchar en " + path_ + ": " + std::strerror(errno);
    if (fd_ >= 0) ::close(fd_);
    // The file is unlinked only when this call created it.
    if (bound) ::unlink(path_.c_str());
    fd_ = -1;
    return false;
  }
  return true;
}

int TSocketListener::Accept(Ms timeout) {
  const auto deadline = SteadyClock::now() + timeout;
  // One deadline spans every retry. A connection from another user is closed and the wait goes on
  // for the rest of the timeout.
  while (fd_ >= 0 && WaitFor(fd_, POLLIN, deadline) == TFrameResult::Ok) {
    const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      // Only these transient errors retry; any other accept error ends the wait with -1.
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
      return -1;
    }
    if (PeerIsSameUser(c)) return c;
    ::close(c);
  }
  return -1;
}

}  // namespace kavrel
