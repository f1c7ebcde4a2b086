/*
 * Samples queue contents and facility and storage utilisation from the engine into parallel
 * arrays: times_ holds one clock per point and every series holds one value per entry of times_.
 * sample pushes a new time, or reuses the last one when the clock has not moved, then Put appends
 * or overwrites each listed entity's value. A final pass pads any series the engine skipped, and
 * Halve thins all arrays together, so index i means the same time everywhere.
 */
#include "simulator/frontend/sim_sampler.h"

#include <algorithm>

#include "simulator/frontend/simulator.h"

namespace kavrel {

void TSimSampler::clear() {
  times_.clear();
  series_.clear();
  spacing_ = kFirstSpacing;
  ++revision_;
}

void TSimSampler::Put(TSimEntity entity, const std::string& name, double value, bool replace) {
  auto it = std::find_if(series_.begin(), series_.end(),
                         [&](const TSimSeries& s) { return s.entity == entity && s.name == name; });
  if (it == series_.end()) {
    if (series_.size() >= kMaxSeries) return;
    // A curve that appears late was empty (or unused) before.
    series_.push_back({entity, name, std::vector<double>(times_.size() - 1, 0.0)});
    series_.back().values.push_back(value);
    return;
  }
  if (replace) it->values.back() = value;
  else it->values.push_back(value);
}

void TSimSampler::Halve() {
  const auto alternos = [](std::vector<double>& v) {
    size_t j = 0;
    // Keeps indexes 0, 2, 4 and so on, written in place; 1024 points become 512, and the first
    // point always survives.
    for (size_t i = 0; i < v.size(); i += 2) v[j++] = v[i];
    v.resize(j);
  };
  alternos(times_);
  for (TSimSeries& s : series_) alternos(s.values);
  spacing_ *= 2;
}

void TSimSampler::sample(TSimulator& sim) {
  const double ahora = static_cast<double>(sim.getAC1());
  // A clock that has not passed the last sample (say AC1 still 120 after a slice that moved no
  // time) overwrites that point instead of adding one.
  const bool replace = !times_.empty() && times_.back() >= ahora;
  if (!replace) {
    // Halving before the push keeps times_ at or below kMaxPoints; spacing doubles with it, so
    // later samples stay evenly spread.
    if (times_.size() >= kMaxPoints) Halve();
    times_.push_back(ahora);
  }
  for (const TrQueue& q : sim.getRegQueues()) Put(TSimEntity::Queue, q.QUEUE_NAME, double(q.CONT), replace);
  for (const TrFacility& f : sim.getRegFacilities()) Put(TSimEntity::Facility, f.FACILITY_NAME, f.UTIL, replace);
  for (const TrStorage& s : sim.getRegStorages()) Put(TSimEntity::Storage, s.STORAGE_NAME, s.UTIL, replace);
  // A curve the engine no longer lists keeps its last value.
  for (TSimSeries& s : series_)
    if (s.values.size() < times_.size()) s.values.push_back(s.values.empty() ? 0.0 : s.values.back());
  ++revision_;
}

}  // namespace kavrel
