#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simulator/frontend/sim_monitor.h"

namespace kavrel {

class TSimulator;

// One curve over simulated time: a queue's contents, or a facility's or a
// storage's utilisation (0 to 1, the share of time used so far).
struct TSimSeries {
  TSimEntity entity = TSimEntity::Queue;
  std::string name;
  std::vector<double> values;  // one per sample time
};

// Queue contents and facility and storage utilisation over simulated time,
// read from the engine's records between two slices of a run (the caller
// runs the engine up to stepsToNext() steps, then calls sample), never from
// inside the engine's step loop.
//
// Memory is bounded: at most kMaxSeries curves of at most kMaxPoints points.
// When the points fill up, every other one is dropped and the steps between
// two samples double, so a run of any length keeps an even picture of its
// whole span in a fixed amount of memory; entities beyond kMaxSeries are not
// followed.
class TSimSampler {
 public:
  static constexpr size_t kMaxPoints = 1024;
  static constexpr size_t kMaxSeries = 48;
  static constexpr int64_t kFirstSpacing = 8;

  // Forgets every sample (a new run).
  void clear();
  // Reads the engine now. A sample at the clock of the last one replaces it.
  void sample(TSimulator& sim);
  // Engine steps the caller runs before the next sample.
  int64_t stepsToNext() const { return spacing_; }

  const std::vector<double>& times() const { return times_; }
  const std::vector<TSimSeries>& series() const { return series_; }
  // Changes with every sample taken or clear, so a window redraws only when needed.
  uint64_t revision() const { return revision_; }

 private:
  void Put(TSimEntity entity, const std::string& name, double value, bool replace);
  void Halve();

  std::vector<double> times_;
  std::vector<TSimSeries> series_;
  int64_t spacing_ = kFirstSpacing;
  uint64_t revision_ = 0;
};

}  // namespace kavrel
