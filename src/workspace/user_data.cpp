/*
 * Keeps the user's own copy of the system class store in step with the shipped one.
 * PrepareUserClasses reads the shipped store and, the first time, copies it byte for byte into the
 * user folder. Later it appends, under a file lock and with an atomic rewrite, every shipped class
 * whose name is neither in the offered list nor already in the copy. The helpers cap reads at
 * kMaxStore, write through the atomic writer, take class names from gmodel/gclasses/moduleclass
 * and match names with strLike. UserClassesNotice turns the result into one message for the user.
 */
#include "workspace/user_data.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/file_lock.h"
#include "common/text_utils.h"
#include "logicEngine/classes/classes_saver.h"

namespace kavrel {

namespace fs = std::filesystem;

namespace {

// The largest class store read back for the copy.
constexpr std::size_t kMaxStore = 64u << 20;

bool Read(const fs::path& path, std::string& bytes, std::string& error) {
  std::string why;
  // A read that succeeds but returns more than kMaxStore bytes is treated as a failure, and an
  // empty reason is reported as "es demasiado grande".
  if (LeerArchivo(path.string(), bytes, why, kMaxStore) && bytes.size() <= kMaxStore) return true;
  error = "no se pudo leer \"" + path.string() + "\": " + (why.empty() ? "es demasiado grande" : why);
  return false;
}

bool Write(const fs::path& path, const std::string& bytes, std::string& error) {
  std::string why;
  if (EscribirArchivoAtomico(path.string(), bytes, why)) return true;
  error = "no se pudo escribir \"" + path.string() + "\": " + why;
  return false;
}

// pugixml yields an empty node when any element on the way is missing, so a document without
// gmodel/gclasses gives no class names.
pugi::xml_node ClassesOf(const pugi::xml_document& doc) { return doc.child("gmodel").child("gclasses"); }

std::vector<std::string> ClassNames(const pugi::xml_document& doc) {
  std::vector<std::string> names;
  for (const auto& c : ClassesOf(doc).children("moduleclass")) names.push_back(trim(c.attribute("className").as_string()));
  return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names)
    if (strLike(n, name)) return true;
  return false;
}

std::string Lines(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += n + "\n";
  return text;
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::string bytes, why;
  // A missing or unreadable offered list gives no lines, so every shipped class then counts as
  // never offered. Each line is trimmed and blank lines are skipped.
  if (!LeerArchivo(path.string(), bytes, why, kMaxStore)) return lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);)
    if (!trim(line).empty()) lines.push_back(trim(line));
  return lines;
}

}  // namespace

fs::path XdgFolder(const char* variable, const char* fallback) {
  // The variable is used only when it starts with "/", and HOME only when it is non-empty. For
  // example, with XDG_DATA_HOME unset and HOME=/home/u, the result is /home/u/.local/share/kavrel.
  if (const char* xdg = std::getenv(variable); xdg != nullptr && *xdg == '/') return fs::path(xdg) / "kavrel";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return fs::path(home) / fallback / "kavrel";
  return {};
}

TUserClasses PrepareUserClasses(const fs::path& shipped, const fs::path& userDir) {
  TUserClasses r;
  if (userDir.empty()) {
    r.error = "no se sabe cuál es la carpeta de datos del usuario";
    return r;
  }
  const fs::path store = userDir / shipped.filename();
  const fs::path offered = userDir / kOfferedClassesFile;
  std::string bytes;
  if (!Read(shipped, bytes, r.error)) {
    // Nothing shipped to copy or to complete from: an existing copy still serves.
    std::error_code ec;
    // The read error is kept unless a copy already exists, in which case that copy becomes the
    // store and the error is cleared.
    if (fs::is_regular_file(store, ec)) {
      r.error.clear();
      r.store = store;
    }
    return r;
  }
  pugi::xml_document shippedDoc;
  // A shipped file that does not parse is still copied byte for byte on the first run, but it
  // offers no class names.
  const bool shippedParsed = static_cast<bool>(shippedDoc.load_buffer(bytes.data(), bytes.size()));
  const std::vector<std::string> shippedNames = shippedParsed ? ClassNames(shippedDoc) : std::vector<std::string>{};

  std::error_code ec;
  // First run: create the folder, write the copy, and record every shipped name as offered.
  if (!fs::is_regular_file(store, ec)) {
    fs::create_directories(userDir, ec);
    if (ec) {
      r.error = "no se pudo crear la carpeta \"" + userDir.string() + "\": " + ec.message();
      return r;
    }
    if (!Write(store, bytes, r.error)) return r;
    r.store = store;
    r.copied = true;
    // A failure to write the offered list lands in r.error, but store and copied stay set.
    Write(offered, Lines(shippedNames), r.error);
    return r;
  }
  r.store = store;

  // Which shipped classes were never offered to this store.
  std::vector<std::string> known = ReadLines(offered);
  std::vector<std::string> fresh;
  // Shipped names missing from the offered list: with offered {A, B} and shipped {A, B, C}, fresh
  // is {C}.
  for (const auto& n : shippedNames)
    if (!Has(known, n)) fresh.push_back(n);
  if (fresh.empty()) return r;

  // The lock is taken before the store is re-read, so the appended classes are added to its
  // current contents. If the lock fails, store stays set and the error is reported.
  TCerrojoDeArchivo lock;
  if (!lock.Tomar(store.string(), r.error)) return r;
  std::string mine;
  if (!Read(store, mine, r.error)) return r;
  pugi::xml_document userDoc;
  if (!userDoc.load_buffer(mine.data(), mine.size(), pugi::parse_default | pugi::parse_declaration) ||
      !ClassesOf(userDoc)) {
    // Left as it is: loading it reports what is wrong with it.
    r.error = "no se completó \"" + store.string() + "\": no es un almacén de clases válido";
    return r;
  }
  const std::vector<std::string> have = ClassNames(userDoc);
  std::vector<std::string> added;
  for (const auto& c : ClassesOf(shippedDoc).children("moduleclass")) {
    const std::string name = trim(c.attribute("className").as_string());
    // The check against `have` skips a class the user already has, and the check against `added`
    // skips a name repeated within the shipped store.
    if (Has(fresh, name) && !Has(have, name) && !Has(added, name)) {
      ClassesOf(userDoc).append_copy(c);
      added.push_back(name);
    }
  }
  // The store is rewritten only when something was appended.
  if (!added.empty()) {
    try {
      saveDocumentAtomically(userDoc, store.string());
    } catch (const Error& e) {
      r.error = e.what();
      return r;
    }
  }
  r.added = std::move(added);
  // Every fresh name is recorded as offered even when it was not appended, so a class the user has
  // or deleted is not tried again.
  for (const auto& n : fresh) known.push_back(n);
  Write(offered, Lines(known), r.error);
  return r;
}

std::string UserClassesNotice(const TUserClasses& r) {
  std::string text;
  if (!r.added.empty()) {
    text = "se agregaron a las clases del sistema del usuario (\"" + r.store.string() +
           "\") las clases nuevas de esta versión:";
    for (const auto& n : r.added) text += " " + n;
  }
  // The error follows the list of added classes, separated by "; ".
  if (!r.error.empty()) text += std::string(text.empty() ? "" : "; ") + r.error;
  return text;
}

}  // namespace kavrel
