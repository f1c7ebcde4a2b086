#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavrel {

// A process as the autosave folder records it: its pid and the moment it
// started (in clock ticks since boot, 0 where the system does not say), so
// that a pid taken again by a later process is not mistaken for the owner.
struct TProcessMark {
  long pid = 0;
  std::uint64_t start = 0;

  static TProcessMark current();
  // The mark of a process that runs now (start 0 when it does not).
  static TProcessMark of(long pid);
  // Whether the process that wrote the mark still runs.
  bool running() const;
};

// A model found in the autosave folder, left there by a process that is no
// longer running.
struct TAutosaved {
  std::string document;  // the model file written aside
  std::string name;      // the model's name in the tree
  std::string original;  // the file it was opened from or saved to; empty for a new model
};

// The autosave folder of one running desktop: one model document per open
// model, `PID-SERIAL.gmdl`, beside `PID-SERIAL.info` with the owner's mark,
// the model's name and its file. The information is written before the
// document and removed after it, so a document always has its information
// unless someone removed it by hand. Every file goes through the one save
// routine: a crash while writing leaves the previous autosave whole.
class TAutosaveStore {
 public:
  // `folder` is made when the first model is written.
  explicit TAutosaveStore(std::string folder, TProcessMark self = TProcessMark::current());

  // $XDG_STATE_HOME/kavrel/autosave, or ~/.local/state/kavrel/autosave when
  // XDG_STATE_HOME is unset or not absolute; empty when neither is known.
  static std::string standardFolder();

  const std::string& folder() const { return folder_; }

  // Writes the document of the model numbered `serial`. On failure answers
  // false with the reason in `error`.
  bool write(int serial, const std::string& name, const std::string& original, const std::string& document,
             std::string& error);
  // Removes the files of that model (saved or closed cleanly).
  void remove(int serial);

  // The documents left by processes that no longer run, oldest first;
  // another running instance's files, and this one's, are never listed.
  std::vector<TAutosaved> leftovers() const;
  // Removes a leftover once it was recovered or refused.
  static void discard(const TAutosaved& found);
  // Renames a leftover that could not be read to DOCUMENT.ilegible, so it is
  // kept for whoever wants to look at it but not offered again; answers the
  // new name.
  static std::string setAside(const TAutosaved& found);

 private:
  std::string base(int serial) const;

  std::string folder_;
  TProcessMark self_;
};

}  // namespace kavrel
