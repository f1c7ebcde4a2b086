/*
 * Tests of the monitor panel (TSimMonitorPanel) and its entity and transaction monitors, fed by
 * the snapshots of a real controller run over a small bank program. The panel reads the
 * controller's report history, so each Run, Step, clock move or converter change reaches every
 * open monitor. Calls that locate or show a transaction go to a fake controller that records them
 * as strings, and messages go to a headless dialog. The checks cover titles found and not found,
 * field and bar values traced from the program, time conversion, dead transactions, highlighting,
 * and the panel's rules for adding, closing, reopening and reordering monitors.
 */
#include "simulator/frontend/sim_monitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/headless_message_dialog.h"
#include "simulator/frontend/program_model.h"
#include "simulator/frontend/sim_controller.h"

namespace kavrel {
namespace {

using TFields = std::vector<std::pair<std::string, std::string>>;

// Clients queue for one clerk (CAJA) and a two-place counter (CAJEROS); after
// the third termination, at time 27, T4 holds CAJA and six wait in FILA.
const std::vector<std::string> kPrograma = {
    "CAJEROS  STORAGE  2",
    "TIEMPOS  TABLE    M1,0,5,4",
    "ESPERA   QTABLE   FILA,0,5,4",
    "         GENERATE 3",
    "         ASSIGN   1,7",
    "         QUEUE    FILA",
    "         SEIZE    CAJA",
    "         ENTER    CAJEROS",
    "         DEPART   FILA",
    "         ADVANCE  8",
    "         LEAVE    CAJEROS",
    "         RELEASE  CAJA",
    "         TABULATE TIEMPOS",
    "         TERMINATE 1"};

// The controller side of the panel, recorded.
class TFakeControler : public ISimulatorControler {
 public:
  // Gives a fake model path built from the line number, so LOC texts in the tests end in
  // "/Modelo/L" plus the line.
  std::string getLocationByLine(int32_t line) const override { return "/Modelo/L" + std::to_string(line); }
  // Each call is recorded as a short string in call order, so a test can compare the whole
  // sequence in one check.
  void locateInModel(int32_t line) override { calls.push_back("ver " + std::to_string(line)); }
  void MarkTransactions() override { calls.push_back("marcar"); }
  void addLocateTransaction(int32_t n) override { calls.push_back("+" + std::to_string(n)); }
  void rmvLocateTransaction(int32_t n) override { calls.push_back("-" + std::to_string(n)); }
  std::vector<std::string> calls;
};

// A real program run through the controller; the panel under test follows
// the controller's snapshots.
struct Fixture {
  // Members are declared in the order they depend on: the controller takes the timer and dialog,
  // and the panel takes the controller's report history.
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TProgramModel model{"Programa", kPrograma};
  TSimController c{timer, dialog};
  TFakeControler fake;
  TSimMonitorPanel p{c.reports(), fake, dialog};

  Fixture() {
    c.mostrar(model);
    // Plain numbers are the starting converter, so later tests can switch to HH:MM:SS and see only
    // time values change.
    c.setHHMMSS(false);
  }
  // Plays to the end with the given Start, expiring the timer by hand until it is no longer armed.
  void Run(const std::string& start) {
    c.setStartText(start);
    c.acPlay();
    while (timer.armed) {
      timer.armed = false;
      c.onTimer();
    }
  }
  // Start is set to 3 before every batch, and the first acStep compiles and starts, so n calls on
  // a fresh run give n - 1 steps past the start.
  void Steps(int n) {
    c.setStartText("3");
    for (int i = 0; i < n; ++i) c.acStep();
  }
  // Expects the text to name exactly one monitor and returns it; at(0) fails rather than reading
  // past an empty result.
  TSimMonitor& Add(TSimEntity e, const std::string& text) {
    const std::vector<TSimMonitor*> m = p.add(e, text);
    EXPECT_EQ(m.size(), 1u);
    return *m.at(0);
  }
  std::vector<std::string> Titles(const std::vector<TSimMonitor*>& list) const {
    std::vector<std::string> out;
    for (const TSimMonitor* m : list) out.push_back(m->title());
    return out;
  }
  std::string LastDialog() const { return dialog.shown().empty() ? "" : dialog.shown().back().layout.message; }
};

// Each bar becomes "position caption=value", with the position cast to int and the value printed
// by std::to_string with six decimals.
std::vector<std::string> Captions(const TSimMonitor& m) {
  std::vector<std::string> out;
  for (const TSimBar& b : m.bars())
    out.push_back(std::to_string(static_cast<int>(b.position)) + " " + b.caption + "=" + std::to_string(b.value));
  return out;
}

// The same monitors report not found before any snapshot and the entity's full name once a run
// finds it.
TEST(SimMonitor, TitlesFoundAndNotFound) {
  struct Caso {
    TSimEntity entity;
    const char* name;
    const char* found;
    const char* missing;
  };
  const Caso casos[] = {{TSimEntity::Facility, "caja", "FACILITY caja", "F. caja (NO encontrado)"},
                        {TSimEntity::Queue, "FILA", "QUEUE FILA", "Q. FILA (NO encontrado)"},
                        {TSimEntity::Storage, "CAJEROS", "STORAGE CAJEROS", "S. CAJEROS (NO encontrado)"},
                        {TSimEntity::Table, "TIEMPOS", "TABLE TIEMPOS", "T. TIEMPOS (NO encontrado)"},
                        {TSimEntity::QTable, "ESPERA", "QTABLE ESPERA", "QT. ESPERA (NO encontrado)"}};
  Fixture f;
  // Before any snapshot nothing is found; the first snapshot finds each one.
  std::vector<TSimMonitor*> monitores;
  for (const Caso& c : casos) {
    monitores.push_back(&f.Add(c.entity, c.name));
    EXPECT_EQ(monitores.back()->title(), c.missing);
  }
  // A table name is no queue table: classes do not mix.
  TSimMonitor& otraClase = f.Add(TSimEntity::QTable, "TIEMPOS");
  f.Run("3");
  for (size_t i = 0; i < std::size(casos); ++i) EXPECT_EQ(monitores[i]->title(), casos[i].found);
  EXPECT_EQ(otraClase.title(), "QT. TIEMPOS (NO encontrado)");
  EXPECT_TRUE(otraClase.fields().empty());
}

// After Start 3 the run is at time 27: CAJA was busy from 3 to 27, 24 of 27 units, so UTIL and the
// pie share are 8/9.
TEST(SimMonitor, EntityMonitorsShowTheSnapshot) {
  Fixture f;
  f.Run("3");
  TSimMonitor& caja = f.Add(TSimEntity::Facility, "CAJA");
  EXPECT_EQ(caja.fields(), (TFields{{"ENTRIES", "4"},
                                    {"AVE_TIME", "6"},
                                    {"AVAILABLE", "1"},
                                    {"OWNER", "4"},
                                    {"PENDING: ", "0"},
                                    {"INTERRUPT:", "0"},
                                    {"RETRY:", "0"},
                                    {"DELAY:", "5"},
                                    {"UTIL", "88.8888888888889%"}}));
  EXPECT_TRUE(caja.hasPie());
  EXPECT_NEAR(caja.pieShare(), 8.0 / 9.0, 1e-12);

  TSimMonitor& cajeros = f.Add(TSimEntity::Storage, "CAJEROS");
  // CAJEROS has capacity 2 but each client takes one place, so its 8/9 average use over two places
  // gives the 4/9 share.
  EXPECT_EQ(cajeros.fields(), (TFields{{"CAP", "2"},
                                       {"REMAIN", "2"},
                                       {"MIN", "0"},
                                       {"MAX", "1"},
                                       {"ENTRIES", "3"},
                                       {"AVE_C", "0.888888888888889"},
                                       {"AVAILABLE", "1"},
                                       {"RETRY:", "0"},
                                       {"DELAY:", "0"},
                                       {"UTIL", "44.4444444444444%"}}));
  EXPECT_NEAR(cajeros.pieShare(), 4.0 / 9.0, 1e-12);

  auto& fila = static_cast<TSimMonitorQueue&>(f.Add(TSimEntity::Queue, "FILA"));
  EXPECT_FALSE(fila.hasPie());
  EXPECT_EQ(fila.fields(), (TFields{{"CONT", "6"},
                                    {"MAX", "6"},
                                    {"ENTRIES", "9"},
                                    {"ENTRIES_0", "1"},
                                    {"AVE_CONT", "2.22222222222222"},
                                    {"AVE_TIME", "6.66666666666667"},
                                    {"AVE_TIME_0", "7.5"},
                                    {"RETRY:", "0"}}));
  // ENTRIES starts unticked; ticking it and unticking COUNT redraws.
  EXPECT_EQ(Captions(fila), (std::vector<std::string>{"1 COUNT:=6.000000", "2 MAX: =6.000000",
                                                      "3 AVE COUNT: =2.222222", "5 ENTRIES (-0):=1.000000"}));
  // Ticks the fourth field and unticks the first, by index; the captions redraw at once without
  // another snapshot.
  fila.setTicked(3, true);
  fila.setTicked(0, false);
  EXPECT_EQ(Captions(fila), (std::vector<std::string>{"2 MAX: =6.000000", "3 AVE COUNT: =2.222222",
                                                      "4 ENTRIES:=9.000000", "5 ENTRIES (-0):=1.000000"}));
  EXPECT_EQ(fila.gridColumns(), (std::vector<std::string>{"Nº Transac.", "Entry Time (Queue Time)"}));
  ASSERT_EQ(fila.gridRows().size(), 6u);
  // T4 entered FILA at 12 and has waited 15 time units by time 27.
  EXPECT_EQ(fila.gridRows().front(), (std::vector<std::string>{"4", "12 (15)"}));
  EXPECT_EQ(fila.gridRows().back(), (std::vector<std::string>{"9", "27 (0)"}));

  TSimMonitor& tiempos = f.Add(TSimEntity::Table, "TIEMPOS");
  // M1 is tabulated for the three finished clients: 11 - 3 = 8, 19 - 6 = 13 and 27 - 9 = 18,
  // giving mean 13, deviation 5 and maximum 18.
  EXPECT_EQ(tiempos.fields(), (TFields{{"MEDIA", "13"},
                                       {"DESVIACION_ESTANDAR", "5"},
                                       {"MEDIA_OVERFLOW", "15.5"},
                                       {"DESVIACION_ESTANDAR_OVERFLOW", "3.53553390593274"},
                                       {"VALOR_MAXIMO_TABULADO", "18"},
                                       {"CANTIDAD_DE_VALORES_TABULADOS", "3"}}));
  EXPECT_EQ(Captions(tiempos), (std::vector<std::string>{"0 0=0.000000", "5 5=0.000000", "10 10=1.000000",
                                                         "15 15=2.000000"}));
  TSimMonitor& espera = f.Add(TSimEntity::QTable, "ESPERA");
  // Waits in FILA of the three finished clients were 0, 5 and 10, so the mean is 5 and the maximum
  // 10.
  EXPECT_EQ(espera.field("MEDIA"), "5");
  EXPECT_EQ(espera.field("VALOR_MAXIMO_TABULADO"), "10");

  // Another converter rewrites every time the monitors show, and only those.
  f.c.setHHMMSS(true);
  // After the converter change, the queue grid and the QTABLE fields are expected in time form,
  // while the TABLE maximum and the ENTRIES count stay plain.
  EXPECT_EQ(fila.gridRows().front(), (std::vector<std::string>{"4", "00:00:12 (00:00:15)"}));
  EXPECT_EQ(espera.field("VALOR_MAXIMO_TABULADO"), "00:00:10.000");
  EXPECT_EQ(tiempos.field("VALOR_MAXIMO_TABULADO"), "18");
  EXPECT_EQ(caja.field("ENTRIES"), "4");
}

// A transaction monitor's fields, parameter grid and location, then the future chain, the active
// transaction and the locate/show calls to the controller.
TEST(SimMonitor, TransactionMonitors) {
  Fixture f;
  f.Run("3");
  auto& t4 = static_cast<TSimMonitorTrans&>(f.Add(TSimEntity::Transaccion, "4"));
  EXPECT_EQ(t4.title(), "T. Nº 4");
  EXPECT_EQ(t4.fields(), (TFields{{"PR", "0"},
                                  {"M1", "15"},
                                  {"WAKEUP", ""},
                                  {"A1", "4"},
                                  {"ONCHAIN", "CEC"},
                                  {"LOC", "LOC 4 - /Modelo/L6"}}));
  // linea is the zero-based program line, 6 being the SEIZE, and the same line the fake's location
  // text names.
  EXPECT_EQ(t4.linea(), 6);
  EXPECT_FALSE(t4.dead());
  EXPECT_NE(t4.picture(), 0);
  EXPECT_EQ(t4.gridColumns(), (std::vector<std::string>{"Parámetro", "Valor"}));
  // The parameter grid holds parameter 1 with the 7 given by ASSIGN 1,7.
  EXPECT_EQ(t4.gridRows(), (std::vector<std::vector<std::string>>{{"1", "7"}}));
  // The next arrival waits in the future events chain.
  f.p.addFEC();
  ASSERT_EQ(f.p.monitors().size(), 2u);
  EXPECT_EQ(f.p.monitors()[1]->title(), "T. Nº 10");
  EXPECT_EQ(f.p.monitors()[1]->field("WAKEUP"), "30");

  // The active transaction: its number flagged, no chain tag; a click on the
  // number adds its own monitor.
  f.p.addActiveTransaction();
  ASSERT_EQ(f.p.monitors().size(), 3u);
  auto* activa = dynamic_cast<TSimMonitorTransActiva*>(f.p.monitors()[2]);
  ASSERT_NE(activa, nullptr);
  EXPECT_EQ(activa->title(), "T. ACTIVA ");
  EXPECT_EQ(activa->field("Nº: "), "3");
  // numberChanged is true on the first notification, then false once a notification arrives with
  // the same active transaction.
  EXPECT_TRUE(activa->numberChanged());
  EXPECT_EQ(activa->field("LOC"), "LOC 11 - /Modelo/L13");
  EXPECT_EQ(activa->field("ONCHAIN"), "");
  // Adds a plain monitor for the number the active monitor shows, T3 here.
  activa->addShownTransaction();
  ASSERT_EQ(f.p.monitors().size(), 4u);
  EXPECT_EQ(f.p.monitors()[3]->title(), "T. Nº 3");
  // With an active monitor open, the command adds the number instead.
  f.p.addActiveTransaction();
  EXPECT_EQ(f.p.monitors().size(), 4u);
  f.c.setHHMMSS(true);  // a notification with the same active transaction
  EXPECT_FALSE(activa->numberChanged());

  // Locate and show go through the panel to the controller.
  t4.locate(false);
  t4.locate(false);
  t4.locate(true);
  t4.show();
  EXPECT_EQ(f.fake.calls, (std::vector<std::string>{"+4", "-4", "+4", "ver 6"}));
  EXPECT_TRUE(t4.located());
  f.p.locateAll();
  // locateAll sends four more calls on top of the four already recorded.
  EXPECT_EQ(f.fake.calls.size(), 4u + 4u);
}

TEST(SimMonitor, TransactionNotFoundIsDeadAndKeepsItsFields) {
  Fixture f;
  f.Steps(8);  // T1 waits in the future events chain
  auto& t1 = static_cast<TSimMonitorTrans&>(f.Add(TSimEntity::Transaccion, "1"));
  EXPECT_EQ(t1.field("ONCHAIN"), "FEC");
  // T1 arrived at 3 and holds ADVANCE 8, so it wakes at 11.
  EXPECT_EQ(t1.field("WAKEUP"), "11");
  f.Steps(11);  // T1 is the active transaction
  const TFields antes = t1.fields();
  const auto filas = t1.gridRows();
  EXPECT_NE(t1.picture(), 0);
  f.Steps(1);  // T1 has gone
  EXPECT_EQ(t1.title(), "T. Nº 1");
  TFields despues = antes;
  for (auto& [label, text] : despues)
    if (label == "WAKEUP") text = "??????";
  EXPECT_EQ(t1.fields(), despues);
  EXPECT_EQ(t1.gridRows(), filas);
  EXPECT_EQ(t1.picture(), 0);
  EXPECT_TRUE(t1.dead());
  // Walking back to an older snapshot brings it to life.
  for (int i = 0; i < 12; ++i) f.c.acClock_back();
  EXPECT_FALSE(t1.dead());
  EXPECT_EQ(t1.field("WAKEUP"), "11");

  // A transaction with no known line cannot be shown.
  auto& t99 = static_cast<TSimMonitorTrans&>(f.Add(TSimEntity::Transaccion, "99"));
  EXPECT_TRUE(t99.dead());
  t99.show();
  EXPECT_EQ(f.LastDialog(), "No es posible encontrar la ubicación.");
  EXPECT_TRUE(f.fake.calls.empty());
}

// A monitor is highlighted when added or stood up; a transaction monitor loses it on the next
// update, a facility monitor keeps it.
TEST(SimMonitor, TitleHighlight) {
  Fixture f;
  f.Run("3");
  TSimMonitor& t4 = f.Add(TSimEntity::Transaccion, "4");
  TSimMonitor& caja = f.Add(TSimEntity::Facility, "CAJA");
  EXPECT_TRUE(t4.highlighted());
  EXPECT_TRUE(caja.highlighted());
  f.c.setHHMMSS(true);  // the second update
  EXPECT_FALSE(t4.highlighted());
  EXPECT_TRUE(caja.highlighted());
  // Adding an already open transaction stands its monitor up again, which highlights it.
  f.p.add(TSimEntity::Transaccion, "4");  // stands it up
  EXPECT_TRUE(t4.highlighted());
  f.c.setHHMMSS(false);
  f.c.setHHMMSS(true);
  EXPECT_FALSE(t4.highlighted());
  t4.removeMonitor();
  // recycle returns the monitor it reopened, and reopening highlights it again.
  ASSERT_EQ(f.p.recycle(), &t4);
  EXPECT_TRUE(t4.highlighted());
}

// Starting from monitors of T1, T2 and T4 after the run (T1 and T2 have
// terminated), each script leaves the monitors shown and the closed ones.
TEST(SimMonitor, PanelRules) {
  struct Caso {
    const char* name;
    std::function<void(Fixture&)> act;
    std::vector<std::string> shown;
    std::vector<std::string> closed;
  };
  // Looks up the i-th shown monitor with at, so a script that reaches past the list fails instead
  // of reading garbage.
  const auto at = [](Fixture& f, size_t i) -> TSimMonitor& { return *f.p.monitors().at(i); };
  const Caso casos[] = {
      {"an open transaction is stood up", [](Fixture& f) { f.p.add(TSimEntity::Transaccion, "2 7"); },
       {"T. Nº 1", "T. Nº 2", "T. Nº 4", "T. Nº 7"}, {}},
      {"entities may repeat",
       [](Fixture& f) {
         f.p.add(TSimEntity::Facility, "CAJA");
         f.p.add(TSimEntity::Facility, "CAJA");
       },
       {"T. Nº 1", "T. Nº 2", "T. Nº 4", "FACILITY CAJA", "FACILITY CAJA"}, {}},
      {"an empty name adds nothing", [](Fixture& f) { f.p.add(TSimEntity::Queue, "  "); },
       {"T. Nº 1", "T. Nº 2", "T. Nº 4"}, {}},
      {"close", [&](Fixture& f) { at(f, 1).removeMonitor(); }, {"T. Nº 1", "T. Nº 4"}, {"T. Nº 2"}},
      {"a closed transaction gets a new monitor",
       [&](Fixture& f) {
         at(f, 1).removeMonitor();
         f.p.add(TSimEntity::Transaccion, "2");
       },
       {"T. Nº 1", "T. Nº 4", "T. Nº 2"}, {"T. Nº 2"}},
      {"recycle reopens the last closed",
       [&](Fixture& f) {
         at(f, 0).removeMonitor();
         at(f, 1).removeMonitor();
         EXPECT_NE(f.p.recycle(), nullptr);
       },
       {"T. Nº 2", "T. Nº 4"}, {"T. Nº 1"}},
      {"recycle with none closed", [](Fixture& f) { EXPECT_EQ(f.p.recycle(), nullptr); },
       {"T. Nº 1", "T. Nº 2", "T. Nº 4"}, {}},
      {"clear", [](Fixture& f) { f.p.clear(); }, {}, {"T. Nº 1", "T. Nº 2", "T. Nº 4"}},
      {"remove dead ones", [](Fixture& f) { f.p.removeDeads(); }, {"T. Nº 4"}, {"T. Nº 1", "T. Nº 2"}},
      {"the active monitor never dies",
       [](Fixture& f) {
         f.p.addActiveTransaction();
         f.c.acClear();
         f.c.acClock_back();  // no snapshot in view: nothing is found
         f.p.removeDeads();
       },
       {"T. ACTIVA "}, {"T. Nº 1", "T. Nº 2", "T. Nº 4"}},
      {"drop on the left half", [](Fixture& f) { f.p.drop(0, 2, 10, 100); }, {"T. Nº 2", "T. Nº 1", "T. Nº 4"}, {}},
      {"drop on the right half", [](Fixture& f) { f.p.drop(0, 2, 50, 100); }, {"T. Nº 2", "T. Nº 4", "T. Nº 1"}, {}},
      {"drop leftwards", [](Fixture& f) { f.p.drop(2, 0, 0, 100); }, {"T. Nº 4", "T. Nº 1", "T. Nº 2"}, {}},
      {"drop on itself", [](Fixture& f) { f.p.drop(1, 1, 0, 100); }, {"T. Nº 1", "T. Nº 2", "T. Nº 4"}, {}},
      {"chains and selected lines",
       [](Fixture& f) {
         f.p.addFEC();
         f.p.addCEC();
         f.p.addSelected({5});  // the QUEUE line: the clients waiting in FILA
       },
       {"T. Nº 1", "T. Nº 2", "T. Nº 4", "T. Nº 10", "T. Nº 5", "T. Nº 6", "T. Nº 7", "T. Nº 8", "T. Nº 9"},
       {}},
  };
  // Each case starts from a fresh run and the same three monitors, so no case depends on what an
  // earlier one did.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Run("3");
    f.p.add(TSimEntity::Transaccion, "1 2 4");
    c.act(f);
    EXPECT_EQ(f.Titles(f.p.monitors()), c.shown);
    EXPECT_EQ(f.Titles(f.p.deleted()), c.closed);
  }
}

// A closed monitor is left out of updates: it stays not dead through later steps, until recycle
// makes it read the snapshot in view.
TEST(SimMonitor, ClosedMonitorsHearNothing) {
  Fixture f;
  f.Steps(8);
  auto& t1 = static_cast<TSimMonitorTrans&>(f.Add(TSimEntity::Transaccion, "1"));
  // Locating then closing records "+1" and "-1", so closing removes the locate before the monitor
  // is put away.
  t1.locate(false);
  t1.removeMonitor();  // stops locating first
  EXPECT_EQ(f.fake.calls, (std::vector<std::string>{"+1", "-1"}));
  f.Steps(12);
  EXPECT_FALSE(t1.dead());
  f.p.recycle();  // reopening reads the snapshot in view
  EXPECT_TRUE(t1.dead());
}


// Lines are zero-based: a transaction on the program's first line (here the
// GENERATE, with nothing defined before it) can be shown on the model.
TEST(SimMonitor, ShowsTheFirstLine) {
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TProgramModel model("Programa", {"  GENERATE 3", "  ADVANCE 10", "  TERMINATE 1"});
  TSimController c{timer, dialog};
  TFakeControler fake;
  TSimMonitorPanel p{c.reports(), fake, dialog};
  c.mostrar(model);
  c.setStartText("5");
  c.acStep();
  const TReport* r = c.reports().getLast();
  ASSERT_NE(r, nullptr);
  int32_t primera = 0;
  // Takes the ID of a transaction whose CURRENT_line is 0; the last match wins if there are
  // several.
  for (int32_t i = 0; i < r->getTransacionCount(); ++i)
    if (r->getTransactionAt(i)->CURRENT_line == 0) primera = r->getTransactionAt(i)->ID;
  ASSERT_GT(primera, 0);
  auto& t = p.addTransaction(primera);
  EXPECT_EQ(t.linea(), 0);
  t.show();
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"ver 0"}));
  EXPECT_TRUE(dialog.shown().empty());
}

// Clear empties the history and the monitors hear of it.
TEST(SimMonitor, ClearLeavesNothingInView) {
  Fixture f;
  f.Run("3");
  TSimMonitor& caja = f.Add(TSimEntity::Facility, "CAJA");
  auto& t1 = static_cast<TSimMonitorTrans&>(f.Add(TSimEntity::Transaccion, "5"));
  ASSERT_EQ(caja.title(), "FACILITY CAJA");
  ASSERT_FALSE(t1.dead());
  f.c.acClear();
  EXPECT_EQ(caja.title(), "F. CAJA (NO encontrado)");
  EXPECT_TRUE(t1.dead());
  EXPECT_EQ(t1.field("WAKEUP"), "??????");
}

}  // namespace
}  // namespace kavrel
