#pragma once

#include <csignal>

namespace kavrel {
class TSimulator;
}

namespace kavrel::cli {

// While alive, SIGINT and SIGTERM ask `sim` to stop at its next step (its
// requestStop) instead of killing the process, so that the report of the state
// reached is still written. The handler does nothing else. A second signal
// more than a second after the first removes the temporary files of the saves
// under way and kills the process as usual (one sooner is
// the same interruption delivered twice, as a tool that signals a child and its
// process group does), and a signal the process inherited as ignored stays
// ignored (a background job of a shell).
class TParadaPorSenal {
 public:
  explicit TParadaPorSenal(TSimulator& sim);
  ~TParadaPorSenal();
  TParadaPorSenal(const TParadaPorSenal&) = delete;
  TParadaPorSenal& operator=(const TParadaPorSenal&) = delete;

 private:
  struct sigaction anteriorInt_ {};
  struct sigaction anteriorTerm_ {};
  bool instaladaInt_ = false;
  bool instaladaTerm_ = false;
};

}  // namespace kavrel::cli
