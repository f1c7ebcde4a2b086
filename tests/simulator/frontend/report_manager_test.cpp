/*
 * Exercises TReportManager over a running TSimulator: saveReport takes a snapshot of the engine,
 * keeps it in a history of at most fifty and moves the view to it. getBack and getFoward walk that
 * history, and each save, navigation and converter change notifies the registered monitors in
 * order. A log of at most ten lines records each snapshot with running totals, and an optional
 * time converter formats clock values.
 */
#include "simulator/frontend/report_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/frontend/simulator.h"
#include "simulator/frontend/time_converter_hhmmss.h"

namespace kavrel {
namespace {

struct MonitorContador : IReportMonitor {
  int veces = 0;
  const TReportManager* m = nullptr;
  std::vector<const TReport*> vistos;
  void update() override {
    ++veces;
    // Stores the report in view at the moment of each update, to check what monitors see when they
    // are notified.
    vistos.push_back(m ? m->getLast() : nullptr);
  }
};

class TReportManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A model whose arrivals come every 10 time units; play(1000) gives step() something to
    // advance between snapshots.
    ASSERT_TRUE(s.inicialize({"         GENERATE 10", "         TERMINATE 1"}));
    s.play(1000);
  }
  TSimulator s;
  std::vector<std::string> log;
};

TEST_F(TReportManagerTest, HistoryKeepsTheLastFiftyAndWalksBothWays) {
  TReportManager m(&s, &log);
  EXPECT_EQ(m.getIndex(), -1);
  EXPECT_EQ(m.getLast(), nullptr);
  EXPECT_FALSE(m.hasBack() || m.hasFoward());
  std::vector<int64_t> relojes;
  for (int i = 0; i < 51; ++i) {
    TReport* r = m.saveReport();
    EXPECT_EQ(m.getLast(), r);
    relojes.push_back(r->getEND_TIME());
    s.step();
  }
  EXPECT_EQ(m.getCount(), 50);
  EXPECT_EQ(m.getIndex(), 49);
  EXPECT_TRUE(m.hasBack());
  EXPECT_FALSE(m.hasFoward());
  for (int i = 0; i < 49; ++i) ASSERT_NE(m.getBack(), nullptr) << i;
  // The oldest kept is the second one taken.
  EXPECT_EQ(m.getLast()->getEND_TIME(), relojes[1]);
  EXPECT_FALSE(m.hasBack());
  TReport* oldest = m.getLast();
  // At index 0 getBack returns nullptr and leaves the view where it was.
  EXPECT_EQ(m.getBack(), nullptr);  // the 50th step back
  EXPECT_EQ(m.getLast(), oldest);
  EXPECT_EQ(m.getIndex(), 0);
  ASSERT_NE(m.getFoward(), nullptr);
  EXPECT_EQ(m.getLast()->getEND_TIME(), relojes[2]);
  EXPECT_TRUE(m.hasFoward());

  // A new snapshot always moves the view to the newest.
  m.saveReport();
  EXPECT_EQ(m.getIndex(), 49);
  EXPECT_EQ(m.getFoward(), nullptr);
}

TEST_F(TReportManagerTest, ClearEmptiesTheHistoryAndKeepsMonitorsQuiet) {
  TReportManager m(&s, &log);
  MonitorContador mon;
  mon.m = &m;
  m.addMonitor(&mon);
  m.saveReport();
  m.saveReport();
  EXPECT_EQ(mon.veces, 2);
  m.clear();
  // clear itself sends no update to the monitors.
  EXPECT_EQ(mon.veces, 2);
  EXPECT_EQ(m.getLast(), nullptr);
  EXPECT_FALSE(m.hasBack() || m.hasFoward());
  EXPECT_EQ(m.getBack(), nullptr);
  EXPECT_EQ(m.getFoward(), nullptr);
  EXPECT_EQ(mon.veces, 4);  // navigation notifies even when it goes nowhere
  TReport* r = m.saveReport();
  EXPECT_EQ(m.getCount(), 1);
  EXPECT_EQ(m.getIndex(), 0);
  EXPECT_EQ(mon.vistos.back(), r);  // the monitor saw the new snapshot in view
}

struct MonitorQueSeVa : IReportMonitor {
  TReportManager* m = nullptr;
  int veces = 0;
  void update() override {
    ++veces;
    m->RmvMonitor(this);
  }
};

TEST_F(TReportManagerTest, MonitorsInOrderAndOneMayLeaveDuringUpdate) {
  TReportManager m(&s, &log);
  MonitorQueSeVa sevA;
  sevA.m = &m;
  MonitorContador b;
  m.addMonitor(&sevA);
  m.addMonitor(&b);
  // A second addMonitor of the same monitor adds nothing; b is still updated once per
  // notification.
  m.addMonitor(&b);  // registered once
  TTimeConverterHHMMSS hhmmss;
  m.setConversor(&hhmmss);
  // sevA removes itself inside its first update, and b, after it in the list, is still updated in
  // that same round.
  EXPECT_EQ(sevA.veces, 1);
  EXPECT_EQ(b.veces, 1);
  EXPECT_EQ(m.getStrTime(3725), "01:02:05");
  EXPECT_EQ(m.getStrTimeReal(75.25), "00:01:15.250");
  m.notifyMonitors();
  EXPECT_EQ(sevA.veces, 1);
  EXPECT_EQ(b.veces, 2);
  m.RmvMonitor(&b);
  m.setConversor(nullptr);  // back to plain time units
  // Once removed, b gets no update from the later setConversor.
  EXPECT_EQ(b.veces, 2);
  EXPECT_EQ(m.getStrTime(3725), "3725");
}

TEST_F(TReportManagerTest, LogKeepsTenLinesWithRunningTotals) {
  TReportManager m(&s, &log);
  for (int i = 0; i < 12; ++i) m.saveReport();
  ASSERT_EQ(log.size(), 10u);
  // Each snapshot lists the active transaction and the next arrival: 2 records.
  const std::string& l = log.back();
  EXPECT_EQ(l.substr(0, 16), "REP 12          ");
  EXPECT_EQ(l.substr(32), "FEC: 1               Trans: 2             Acum: 24            ");
  // Only the last ten of twelve lines remain, so the oldest kept is the third snapshot.
  EXPECT_EQ(log.front().substr(0, 6), "REP 3 ");
}

}  // namespace
}  // namespace kavrel
