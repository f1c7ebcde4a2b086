/*
 * Exercises TReport, a snapshot that createReport copies from a TSimulator. The snapshot keeps a
 * flat list of transactions tagged with the chain each one is on, name lookups for facilities and
 * tables, the blocks, and text views that match the engine's own. Later steps of the engine leave
 * a report unchanged, and the transactions table writes M1 through a time converter.
 */
#include "simulator/frontend/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/frontend/report_manager.h"
#include "simulator/frontend/simulator.h"
#include "simulator/frontend/time_converter_hhmmss.h"

namespace kavrel {
namespace {

const std::vector<std::string> kCaja = {
    "         GENERATE 10",
    "         SEIZE    CAJA",
    "         ADVANCE  25",
    "         RELEASE  CAJA",
    "         TERMINATE 1",
};

// Lists each transaction as "ID chain STATE", in the report's order, so whole lists can be
// compared.
std::vector<std::string> Cadenas(const TReport& r) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < r.getTransacionCount(); ++i) {
    const TrTransaction* t = r.getTransactionAt(i);
    out.push_back(std::to_string(t->ID) + " " + t->ONCHAIN + " " + std::to_string(t->STATE));
  }
  return out;
}

TEST(TReport, BeforeTheFirstMoveOnlyTheScheduledArrivalIsListed) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize(kCaja));
  TReport r;
  r.createReport(s);
  EXPECT_EQ(r.getActiveTransac(), nullptr);
  // Scheduled for 10 at clock 0: M1 is -10, so state 6 although it is in the FEC.
  EXPECT_EQ(Cadenas(r), (std::vector<std::string>{"1 FEC 6"}));
  EXPECT_EQ(r.getTransactionAt(0)->M1, -10);
  EXPECT_EQ(r.getTransactionAt(0)->WAKEUP, 10);
  // Indexes past the end and below zero both yield nullptr.
  EXPECT_EQ(r.getTransactionAt(1), nullptr);
  EXPECT_EQ(r.getTransactionAt(-1), nullptr);
  EXPECT_EQ(r.getEND_TIME(), 0);
}

TEST(TReport, FlatListTagsEveryChainAndTheActiveTransactionTwice) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize(kCaja));
  s.play(10);
  {
    // T1 has seized and waits in front of the CEC for its ADVANCE.
    TReport r;
    r.createReport(s);
    EXPECT_EQ(Cadenas(r), (std::vector<std::string>{"1 T.ACTIVA 1", "1 CEC 2", "2 FEC 6"}));
    // When asked by ID, the T.ACTIVA entry is found, not the copy on its chain.
    EXPECT_EQ(r.gettransactionByID(1)->ONCHAIN, "T.ACTIVA");
  }
  // T1 seizes at 10 and advances to 35; T2 arrives at 20 and is refused;
  // T3 is due at 30, ahead of T1.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(s.step());
  TReport r;
  r.createReport(s);
  EXPECT_EQ(r.getEND_TIME(), 20);
  EXPECT_EQ(r.getSTART(), 10);
  EXPECT_EQ(Cadenas(r), (std::vector<std::string>{"2 T.ACTIVA 1", "3 FEC 6", "1 FEC 3", "2 F:CAJA.DELAY 4"}));
  const TrTransaction* activa = r.gettransactionByID(2);
  ASSERT_NE(activa, nullptr);
  EXPECT_EQ(activa->ONCHAIN, "T.ACTIVA");
  EXPECT_EQ(r.gettransactionByID(99), nullptr);

  // Lookup by name ignores case: "caja" finds CAJA.
  const TrFacility* caja = r.getFacilityByName("caja");
  ASSERT_NE(caja, nullptr);
  EXPECT_EQ(caja->getOWNERID(), "1");
  EXPECT_EQ(r.getFacilityByName("OTRA"), nullptr);
  ASSERT_EQ(r.getBlocks().size(), 5u);
  EXPECT_EQ(r.getBlocks()[1].LINE, 1);

  std::vector<std::string> texto = {"basura"};
  // The old content "basura" is gone afterwards: the output matches the engine's FEC lines
  // exactly.
  r.getStrFEC(texto);
  std::vector<std::string> directo;
  s.getFEC(directo);
  EXPECT_EQ(texto, directo);
  r.getStrReport(texto);
  directo.clear();
  s.getStrReport(directo);
  EXPECT_EQ(texto, directo);
}

TEST(TReport, SnapshotDoesNotFollowTheEngine) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize(kCaja));
  s.play(10);
  TReport r;
  r.createReport(s);
  std::vector<std::string> antes;
  r.getStrReport(antes);
  // Five engine steps after the snapshot, its text and END_TIME are still those of clock 10.
  for (int i = 0; i < 5; ++i) s.step();
  std::vector<std::string> despues;
  r.getStrReport(despues);
  EXPECT_EQ(antes, despues);
  EXPECT_EQ(r.getEND_TIME(), 10);
}

TEST(TReport, TableClassesWithPercentages) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize({
      "TAB      TABLE    P1,0,10,5",
      "         GENERATE ,,,1",
      "         TRANSFER ,SIGUE",
      "         GENERATE ,,,3",
      "         ASSIGN   1,5",
      "SIGUE    TABULATE TAB",
      "         TERMINATE 1",
  }));
  s.play(4);
  while (s.step()) {
  }
  ASSERT_EQ(s.getState(), S_FIN);
  TReport r;
  r.createReport(s);
  const TrTable* t = r.getTableByName("tab");
  ASSERT_NE(t, nullptr);
  // A TABLE's name is not found among the QTABLEs.
  EXPECT_EQ(r.getQTableByName("tab"), nullptr);
  ASSERT_EQ(t->Fields.size(), 5u);
  const int32_t ini[] = {0, 10, 20, 30, 40};
  // Four values are tabulated: one from the arrival that skips the ASSIGN and three with P1 set to
  // 5, giving 1 of 4 = 25% and 3 of 4 = 75%, so the cumulative share reaches 100 in the second
  // class.
  const double pct[] = {25, 75, 0, 0, 0};
  const double acum[] = {25, 100, 100, 100, 100};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t->Fields[i].INTERVALO_INI, ini[i]);
    EXPECT_DOUBLE_EQ(t->Fields[i].PORCENTAJE, pct[i]);
    EXPECT_DOUBLE_EQ(t->Fields[i].PORCENTAJE_ACUMULADO, acum[i]);
  }
  EXPECT_EQ(t->CANTIDAD_DE_VALORES_TABULADOS, 4);
}

TEST(TReport, TransactionsTableWritesM1ThroughTheConverter) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize(kCaja));
  TReportManager m(&s, nullptr);
  TTimeConverterHHMMSS hhmmss;
  TReport* r = m.saveReport();
  std::vector<std::string> lineas = {"vieja"};
  r->getStrTransactions(lineas, hhmmss);
  // The old line is replaced: a header plus one row for the single scheduled arrival.
  ASSERT_EQ(lineas.size(), 2u);
  EXPECT_EQ(lineas[0],
            "ID       PR       M1         A1       STATE    CHAIN                CURRENT  NEXT     CURRENT_Line "
            "NEXT_Line    ");
  // M1 is -10 before the first move; the HHMMSS converter writes it as -00:00:10.
  EXPECT_EQ(lineas[1],
            "1        0        -00:00:10  1        6        FEC                  1        1        0            "
            "0            ");
}

}  // namespace
}  // namespace kavrel
