/*
 * A per-process autosave folder for open models. Each model is written as an .info file of escaped
 * key=value lines, then its .gmdl document, both named PID-SERIAL and both through the atomic save
 * routine. leftovers scans the folder for documents whose owner is gone, checking that a pid still
 * in use belongs to the same process by comparing start times from /proc/PID/stat. A found
 * document is then discarded or set aside under a new extension so it is not offered again.
 */
#include "desktop/logic/autosave.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "common/atomic_file.h"
#include "workspace/user_data.h"

namespace kavrel {

namespace {

namespace fs = std::filesystem;

// An .info file is only a few lines; this bounds what is read.
constexpr std::size_t kMaxInfo = 64 * 1024;

// The start of a process, field 22 of /proc/PID/stat; 0 when unknown.
std::uint64_t StartOf(long pid) {
  // An unreadable file gives empty text, and so no ')' and a start of 0.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name, field 2, is in parentheses and may hold blanks.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  // Counting starts at 3 just after the last ')': in "12 (a b) S 1 ...", S is field 3; a shorter
  // text answers 0.
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) return std::strtoull(field.c_str(), nullptr, 10);
  return 0;
}

// One value per line: a backslash and a line break are escaped.
std::string Escaped(const std::string& value) {
  std::string r;
  for (char c : value) {
    if (c == '\\') r += "\\\\";
    else if (c == '\n') r += "\\n";
    else r += c;
  }
  return r;
}

std::string Unescaped(const std::string& value) {
  std::string r;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // The escaped character after a backslash is kept as is, except that n becomes a line break; a
    // lone trailing backslash stays.
    if (value[i] == '\\' && i + 1 < value.size()) {
      ++i;
      r += value[i] == 'n' ? '\n' : value[i];
    } else {
      r += value[i];
    }
  }
  return r;
}

std::map<std::string, std::string> ReadInfo(const fs::path& path) {
  std::map<std::string, std::string> info;
  std::string bytes, error;
  if (!LeerArchivo(path.string(), bytes, error, kMaxInfo)) return info;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    // Splits at the first '=', so values may hold '='; lines without one are skipped, a repeated
    // key keeps its last value, and an unreadable file gives an empty map.
    if (eq != std::string::npos) info[line.substr(0, eq)] = Unescaped(line.substr(eq + 1));
  }
  return info;
}

// The pid a file of the folder belongs to ("PID-SERIAL.ext"), or 0.
long OwnerPid(const fs::path& file) {
  const std::string stem = file.stem().string();
  const auto dash = stem.find('-');
  if (dash == std::string::npos || dash == 0) return 0;
  const std::string digits = stem.substr(0, dash);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return std::strtol(digits.c_str(), nullptr, 10);
}

}  // namespace

TProcessMark TProcessMark::current() { return of(static_cast<long>(::getpid())); }

TProcessMark TProcessMark::of(long pid) { return {pid, StartOf(pid)}; }

bool TProcessMark::running() const {
  if (pid <= 0) return false;
  // Signal 0 only probes; only ESRCH counts as gone, so a process the caller may not signal still
  // counts as running.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  // The pid is taken: by the same process only if it started at the same moment.
  const std::uint64_t now = StartOf(pid);
  // An unknown start on either side counts as running, so files that may be in use are left alone.
  return start == 0 || now == 0 || now == start;
}

TAutosaveStore::TAutosaveStore(std::string folder, TProcessMark self) : folder_(std::move(folder)), self_(self) {}

std::string TAutosaveStore::standardFolder() {
  const fs::path state = XdgFolder("XDG_STATE_HOME", ".local/state");
  return state.empty() ? std::string() : (state / "autosave").string();
}

std::string TAutosaveStore::base(int serial) const {
  return (fs::path(folder_) / (std::to_string(self_.pid) + "-" + std::to_string(serial))).string();
}

bool TAutosaveStore::write(int serial, const std::string& name, const std::string& original,
                           const std::string& document, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error = "no se pudo crear la carpeta \"" + folder_ + "\": " + ec.message();
    return false;
  }
  // Escaping keeps a name or path with a line break on its own line.
  const std::string info = "pid=" + std::to_string(self_.pid) + "\nstart=" + std::to_string(self_.start) +
                           "\nname=" + Escaped(name) + "\nfile=" + Escaped(original) + "\n";
  // The information is written first; if that fails the document is not touched.
  return EscribirArchivoAtomico(base(serial) + ".info", info, error) &&
         EscribirArchivoAtomico(base(serial) + ".gmdl", document, error);
}

void TAutosaveStore::remove(int serial) {
  std::error_code ec;
  // The document goes before its information, the reverse of write.
  fs::remove(base(serial) + ".gmdl", ec);
  fs::remove(base(serial) + ".info", ec);
}

std::vector<TAutosaved> TAutosaveStore::leftovers() const {
  std::vector<std::pair<fs::file_time_type, TAutosaved>> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    const fs::path doc = e.path();
    const long pid = OwnerPid(doc);
    // Only regular .gmdl files named after a pid are considered; .info and .ilegible files are
    // skipped.
    if (doc.extension() != ".gmdl" || pid == 0 || !e.is_regular_file(ec)) continue;
    fs::path infoPath = doc;
    infoPath.replace_extension(".info");
    auto info = ReadInfo(infoPath);
    // The recorded start is used only when the information names the same pid as the file name;
    // otherwise start stays 0 and the kill probe alone decides.
    TProcessMark owner{pid, 0};
    if (info.count("pid") != 0 && std::strtol(info["pid"].c_str(), nullptr, 10) == pid)
      owner.start = std::strtoull(info["start"].c_str(), nullptr, 10);
    // This process's own files are skipped as well, since its pid runs.
    if (owner.running()) continue;
    // Without a recorded name the file's stem stands in.
    const std::string name = info.count("name") != 0 && !info["name"].empty() ? info["name"] : doc.stem().string();
    found.push_back({e.last_write_time(ec), {doc.string(), name, info["file"]}});
  }
  // Oldest modification first; equal times fall back to the path, so the order is the same on
  // every call.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.document < b.second.document;
  });
  std::vector<TAutosaved> r;
  for (auto& f : found) r.push_back(std::move(f.second));
  return r;
}

void TAutosaveStore::discard(const TAutosaved& found) {
  std::error_code ec;
  fs::path info = found.document;
  info.replace_extension(".info");
  // As in remove, the document goes before its information.
  fs::remove(found.document, ec);
  fs::remove(info, ec);
}

std::string TAutosaveStore::setAside(const TAutosaved& found) {
  const std::string aside = found.document + ".ilegible";
  std::error_code ec;
  fs::rename(found.document, aside, ec);
  // When the rename fails, nothing is removed and the old name is answered.
  if (ec) return found.document;
  fs::path info = found.document;
  info.replace_extension(".info");
  // The information is removed only after the rename, so the renamed document is no longer listed.
  fs::remove(info, ec);
  return aside;
}

}  // namespace kavrel
