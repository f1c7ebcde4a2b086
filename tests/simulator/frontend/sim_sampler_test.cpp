#include "simulator/frontend/sim_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/headless_message_dialog.h"
#include "simulator/frontend/program_model.h"
#include "simulator/frontend/sim_controller.h"

namespace kavrel {
namespace {

// A clerk (CAJA), a two-place counter (CAJEROS) and a queue (FILA); the
// queue grows when the service takes longer than the 3 between arrivals.
std::vector<std::string> Programa(int terminaciones, int servicio) {
  return {"CAJEROS  STORAGE  2",
          "         GENERATE 3",
          "         QUEUE    FILA",
          "         SEIZE    CAJA",
          "         ENTER    CAJEROS",
          "         DEPART   FILA",
          "         ADVANCE  " + std::to_string(servicio),
          "         LEAVE    CAJEROS",
          "         RELEASE  CAJA",
          "         TERMINATE 1",
          "         START    " + std::to_string(terminaciones)};
}

struct Fixture {
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TProgramModel model;
  TSimController c{timer, dialog};
  int slices = 0;

  Fixture(int terminaciones, int servicio) : model("Programa", Programa(terminaciones, servicio)) {
    c.setSampling(true);
    c.mostrar(model);
  }
  void Run(int start) {
    c.setStartText(std::to_string(start));
    c.acPlay();
    while (timer.armed) {
      timer.armed = false;
      c.onTimer();
      ++slices;
    }
  }
  const TSimSeries* Series(TSimEntity e, const std::string& name) const {
    for (const TSimSeries& s : c.sampler().series())
      if (s.entity == e && s.name == name) return &s;
    return nullptr;
  }
};

// The curves end where the snapshot of the run's end stands, and every
// curve has one value per sample time, taken in clock order.
TEST(SimSampler, FollowsARunToItsSnapshot) {
  Fixture f(40, 4);
  f.Run(40);
  const TSimSampler& s = f.c.sampler();
  const TReport* r = f.c.reports().getLast();
  ASSERT_NE(r, nullptr);
  ASSERT_GE(s.times().size(), 10u);
  EXPECT_LE(s.times().front(), 3);  // the first arrival
  EXPECT_EQ(s.times().back(), double(r->getEND_TIME()));
  EXPECT_TRUE(std::is_sorted(s.times().begin(), s.times().end()));
  EXPECT_EQ(std::adjacent_find(s.times().begin(), s.times().end()), s.times().end());
  ASSERT_EQ(s.series().size(), 3u);
  for (const TSimSeries& x : s.series()) EXPECT_EQ(x.values.size(), s.times().size()) << x.name;

  const TSimSeries* fila = f.Series(TSimEntity::Queue, "FILA");
  const TSimSeries* caja = f.Series(TSimEntity::Facility, "CAJA");
  const TSimSeries* cajeros = f.Series(TSimEntity::Storage, "CAJEROS");
  ASSERT_TRUE(fila && caja && cajeros);
  EXPECT_EQ(fila->values.back(), double(r->getQueueByName("FILA")->CONT));
  EXPECT_DOUBLE_EQ(caja->values.back(), r->getFacilityByName("CAJA")->UTIL);
  EXPECT_DOUBLE_EQ(cajeros->values.back(), r->getStorageByName("CAJEROS")->UTIL);
  // The clerk is slower than the arrivals: the queue grows over the run.
  EXPECT_GT(*std::max_element(fila->values.begin(), fila->values.end()), 3);
}

// Samples are taken between the engine's runs of stepsToNext() steps, never
// per step, and a long run keeps a bounded number of points spread over its
// whole span.
TEST(SimSampler, StaysBoundedOverALongRun) {
  Fixture f(6000, 2);
  f.c.setStepBudget(5000);
  f.Run(6000);
  const TSimSampler& s = f.c.sampler();
  const int64_t pasos = f.c.simulator().getPasos();
  ASSERT_GT(pasos, int64_t(TSimSampler::kMaxPoints * TSimSampler::kFirstSpacing * 4));
  EXPECT_GE(f.slices, pasos / 5000);
  EXPECT_LE(s.times().size(), TSimSampler::kMaxPoints);
  EXPECT_GE(s.times().size(), TSimSampler::kMaxPoints / 2);
  EXPECT_GT(s.stepsToNext(), TSimSampler::kFirstSpacing);
  EXPECT_LE(s.stepsToNext() * int64_t(TSimSampler::kMaxPoints) / 2, pasos);
  EXPECT_LE(s.times().front(), 3);  // the first arrival
  EXPECT_EQ(s.times().back(), double(f.c.reports().getLast()->getEND_TIME()));
  EXPECT_TRUE(std::is_sorted(s.times().begin(), s.times().end()));
  for (const TSimSeries& x : s.series()) EXPECT_EQ(x.values.size(), s.times().size()) << x.name;
}

// Without sampling (the command line) nothing is read.
TEST(SimSampler, OffByDefault) {
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TProgramModel model("Programa", Programa(40, 4));
  TSimController c{timer, dialog};
  c.mostrar(model);
  c.setStartText("40");
  c.acPlay();
  while (timer.armed) {
    timer.armed = false;
    c.onTimer();
  }
  ASSERT_NE(c.reports().getLast(), nullptr);
  EXPECT_TRUE(c.sampler().times().empty());
}

// Steps sample once each; a new program and Clear start the samples over.
TEST(SimSampler, StepsAndStartingOver) {
  Fixture f(40, 4);
  f.c.setStartText("40");
  f.c.acStep();
  f.c.acStep();
  f.c.acStep();
  EXPECT_LE(f.c.sampler().times().size(), 3u);
  EXPECT_FALSE(f.c.sampler().times().empty());
  f.Run(40);
  ASSERT_GT(f.c.sampler().times().size(), 3u);
  const uint64_t antes = f.c.sampler().revision();
  f.c.acClear();
  EXPECT_TRUE(f.c.sampler().times().empty());
  EXPECT_TRUE(f.c.sampler().series().empty());
  EXPECT_NE(f.c.sampler().revision(), antes);

  f.c.setStartText("40");
  f.Run(40);
  ASSERT_FALSE(f.c.sampler().times().empty());
  f.c.acRefresh();  // the program is loaded again by the next run
  f.Run(5);
  EXPECT_LE(f.c.sampler().times().front(), 3);
  EXPECT_EQ(f.c.sampler().times().back(), double(f.c.reports().getLast()->getEND_TIME()));
}

}  // namespace
}  // namespace kavrel
