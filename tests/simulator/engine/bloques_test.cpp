// Blocks exercised through GPSS source, compiled by the real compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/headless_message_dialog.h"
#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"
#include "simulator/engine/simulacion_test_peer.h"
#include "simulator/asignaciones.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {
namespace {

// Compiles and runs the GPSS source through test::CorrerFuente and returns the finished
// simulation; dialogo, null by default, is passed along so MSGBOX tests can capture what the run
// shows.
std::unique_ptr<TSimulacion> Correr(const std::string& fuente, IMessageDialog* dialogo = nullptr) {
  return test::CorrerFuente(fuente, dialogo);
}

// Gives each test its own scratch directory under the system temp directory, named after the
// running test so that tests never see each other's files; it is emptied before each test and
// removed after it.
class Archivos : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kavrel_engine_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clearing first means files left by an earlier interrupted run of the same test cannot change
    // what OPEN or READ find.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Ruta(const char* n) const { return (dir_ / n).string(); }
  // Reads the whole file back as one string, so a test can compare exactly what WRITE left, line
  // ends included.
  static std::string Contenido(const std::string& ruta) {
    std::ifstream f(ruta);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

// The one transaction writes three lines to stream 1, closes it and reopens the file on stream 2:
// the "* cabecera" line is skipped as a comment, so P3 = 7 and P4 = 42, and the third READ meets
// end of file and jumps to NADA.
TEST_F(Archivos, WriteAppendsThenReadSkipsCommentsAndTakesNumbers) {
  const std::string f = Ruta("datos.txt");
  auto sim = Correr("         GENERATE ,,,1\n"
                    "         OPEN     \"" + f + "\",1\n"
                    "         WRITE    \"* cabecera\",1\n"
                    "         ASSIGN   1,7\n"
                    "         WRITE    P1,1\n"
                    "         WRITE    \"42\",1\n"
                    "         CLOSE    ,1\n"
                    "         OPEN     \"" + f + "\",2\n"
                    "         READ     P3,2,NADA\n"
                    "         READ     P4,2,NADA\n"
                    "         SAVEVALUE 1,P3\n"
                    "         SAVEVALUE 2,P4\n"
                    "         READ     P5,2,NADA\n"
                    "         TERMINATE 1\n"
                    "NADA     SAVEVALUE 3,1\n"
                    "         CLOSE    ,2\n"
                    "         TERMINATE 1\n"
                    "         START    1\n");
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(Contenido(f), "* cabecera\n7\n42\n");
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 7);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 42);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), 1);  // end of file takes the error exit
}

// Each case is a program that must stop in error at its first failing block, and a stopped run
// cannot be finalized.
TEST_F(Archivos, FileErrorsStopTheRun) {
  struct Caso {
    std::string bloques;
    const char* error;
  } casos[] = {
      {"         CLOSE    ,3\n", "El archivo que se intenta cerrar no fue abierto"},
      {"         WRITE    \"x\",3\n", "Se intenta escribir en un archivo que no fue abierto"},
      {"         READ     P1,3\n", "Se intenta leer desde un archivo que no fue abierto"},
      {"         OPEN     \"" + Ruta("a.txt") + "\",1\n         OPEN     \"" + Ruta("b.txt") + "\",1\n",
       "Se intento abrir dos archivos en el mismo stream"},
      {"         OPEN     \"" + Ruta("no/existe/c.txt") + "\",1\n",
       nullptr},  // message names the file
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bloques);
    // The case's blocks sit between a single GENERATE ,,,1 and TERMINATE 1 under START 1, so one
    // transaction meets them once.
    auto sim = Correr("         GENERATE ,,,1\n" + c.bloques + "         TERMINATE 1\n         START 1\n");
    ASSERT_TRUE(sim->HayError());
    // The unopenable path has no fixed message: the expected text is built from the same path
    // because the error names the file.
    if (c.error) EXPECT_EQ(sim->GetTipoError(), c.error);
    else EXPECT_EQ(sim->GetTipoError(), "No se pudo abrir el archivo " + Ruta("no/existe/c.txt"));
    EXPECT_FALSE(sim->Finalize());
  }
}

// READ saturates numbers beyond 32 bits like any other value, and reads at
// most 4096 characters of a line: a longer one takes the error exit, or
// without one is the block's error; so is a target beyond any parameter.
TEST_F(Archivos, ReadSaturatesAndBoundsWhatItReads) {
  // Four lines: 330 nines, minus 330 nines, 100000000000 (above INT32_MAX), and 5000 ones, which
  // is past the 4096 character limit.
  const std::string f = Ruta("numeros.txt");
  {
    std::ofstream o(f);
    o << std::string(330, '9') << "\n-" << std::string(330, '9') << "\n100000000000\n" << std::string(5000, '1')
      << "\n";
  }
  // Every run below opens the same file on stream 1, so each read sequence starts at its first
  // line.
  const std::string abrir = "         GENERATE ,,,1\n         OPEN     \"" + f + "\",1\n";
  // The first three READs saturate into P1..P3; the fourth reaches the long line and takes LARGA,
  // which sets X4 = 1 and falls into FIN.
  auto sim = Correr(abrir +
                    "         READ     P1,1,FIN\n"
                    "         READ     P2,1,FIN\n"
                    "         READ     P3,1,FIN\n"
                    "         SAVEVALUE 1,P1\n"
                    "         SAVEVALUE 2,P2\n"
                    "         SAVEVALUE 3,P3\n"
                    "         READ     P4,1,LARGA\n"
                    "         TERMINATE 1\n"
                    "LARGA    SAVEVALUE 4,1\n"
                    "FIN      TERMINATE 1\n"
                    "         START 1\n");
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), INT32_MAX);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), INT32_MIN);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), INT32_MAX);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(4), 1);

  struct Caso {
    const char* lectura;
    const char* error;
  } casos[] = {
      {"         READ     P3,1\n         READ     P3,1\n         READ     P3,1\n         READ     P3,1\n",
       "Se leyó una línea de más de 4096 caracteres del archivo del stream 1"},
      {"         READ     P99999999999,1\n", "Bloque Read. El parámetro P99999999999 está fuera de rango."},
  };
  // Without an error exit the fourth READ on the long line is the block's error, and so is a
  // parameter number beyond range.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lectura);
    auto s = Correr(abrir + c.lectura + "         TERMINATE 1\n         START 1\n");
    ASSERT_TRUE(s->HayError());
    EXPECT_EQ(s->GetTipoError(), c.error);
  }
}

// OPEN creates a missing file but never empties an existing one, even when it
// cannot read it: the block takes its error exit and the file stays as it was.
TEST_F(Archivos, OpenNeverTruncatesAFileItCannotRead) {
  // The file gets content and is then made write-only for its owner, so that OPEN cannot read it.
  const std::string f = Ruta("privado.txt");
  { std::ofstream(f) << "123\n"; }
  std::filesystem::permissions(f, std::filesystem::perms::owner_write);
  // A user who can still read the file defeats the premise, so permissions are restored and the
  // test is skipped.
  if (std::ifstream(f).is_open()) {
    std::filesystem::permissions(f, std::filesystem::perms::owner_all);
    GTEST_SKIP() << "this user reads every file";
  }
  auto sim = Correr("         GENERATE ,,,1\n"
                    "         OPEN     \"" + f + "\",1,NOPUDO\n"
                    "         TERMINATE 1\n"
                    "NOPUDO   SAVEVALUE 1,1\n"
                    "         TERMINATE 1\n"
                    "         START 1\n");
  // Permissions come back before the checks, so Contenido can read the file and TearDown can
  // remove it even if an expectation fails.
  std::filesystem::permissions(f, std::filesystem::perms::owner_all);
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 1);
  EXPECT_EQ(Contenido(f), "123\n");
}

// Requests that could never be served end the run with the block's error
// before anything is created.
TEST(Bloques, RequestsBeyondWhatARunCanHoldAreTheBlocksError) {
  // Each block asks for more than a run can hold: SPLIT more transaction numbers than remain,
  // COUNT and SELECT ranges wider than 1000000 entities.
  struct Caso {
    const char* bloque;
    const char* error;
  } casos[] = {
      {"SPLIT    2147483647", "Bloque Split. No quedan números de transacción para crear 2147483647 transacciones más."},
      {"COUNT NU 1,1,2147483647", "Bloque Count. El rango de los operandos B a C abarca más de 1000000 entidades."},
      {"SELECT NU 1,1,1000001", "Bloque Select. El rango de los operandos B a C abarca más de 1000000 entidades."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bloque);
    auto sim = Correr(std::string("         GENERATE ,,,1\n         ") + c.bloque +
                      "\n         TERMINATE 1\n         START 1\n");
    ASSERT_TRUE(sim->HayError());
    EXPECT_EQ(sim->GetTipoError(), c.error);
    // Three blocks were loaded and facility 1 was never built, showing the error came before
    // anything was created.
    EXPECT_EQ(sim->GetCantidadBloques(), 3);
    EXPECT_EQ(test::Peer(*sim).GetFacility(1), nullptr);
  }
}

// One MSGBOX passed by one transaction gives exactly one dialog, whose message is the text without
// its quotes.
TEST(Bloques, MsgBoxShowsTheTextAsWritten) {
  THeadlessMessageDialog dialogo;
  auto sim = Correr("         GENERATE ,,,1\n         MSGBOX   \"Hola Mundo\"\n         TERMINATE 1\n         START 1\n",
                    &dialogo);
  ASSERT_EQ(dialogo.shown().size(), 1u);
  EXPECT_EQ(dialogo.shown()[0].layout.message, "Hola Mundo");
}

// With facilities 2 and 4 seized: SELECT NU 1,1,5 puts the first idle facility in 1..5, 1, in P1;
// SELECT U 2,3,5 the first busy one in 3..5, 4, in P2; COUNT U 3,1,5 the number busy in 1..5, 2,
// in P3.
TEST(Bloques, SelectAndCount) {
  auto sim = Correr("         GENERATE ,,,1\n"
                    "         SEIZE    2\n"
                    "         SEIZE    4\n"
                    "         SELECT NU 1,1,5\n"
                    "         SELECT U 2,3,5\n"
                    "         COUNT U  3,1,5\n"
                    "         SAVEVALUE 1,P1\n"
                    "         SAVEVALUE 2,P2\n"
                    "         SAVEVALUE 3,P3\n"
                    "         RELEASE  2\n"
                    "         RELEASE  4\n"
                    "         TERMINATE 1\n"
                    "         START 1\n");
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 1);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 4);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), 2);
}

TEST(Bloques, GroupsScanAndAlter) {
  // Three transactions join group G with P1 = 1, 2, 3; the last one alters the
  // priority of members with P1 >= 2 and scans for the member with P1 = 2.
  auto sim = Correr("         GENERATE 1,,,3\n"
                    "         ASSIGN   1,XN1\n"
                    "         JOIN     G\n"
                    "         TEST E   XN1,3,ESPERA\n"
                    "         ALTER GE G,ALL,PR,9,1,2\n"
                    "         SCAN E   G,1,2,1,7\n"
                    "         SAVEVALUE 1,P7\n"
                    "         EXAMINE  G,,NOES\n"
                    "         REMOVE   G\n"
                    "         EXAMINE  G,,NOES\n"
                    "         TERMINATE 1\n"
                    "NOES     SAVEVALUE 2+,1\n"
                    "         TERMINATE 1\n"
                    "ESPERA   ADVANCE  100\n"
                    "         TERMINATE 1\n"
                    "         START 1\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  // SCAN E G,1,2,1,7 finds the member whose P1 equals 2 and copies its P1 into P7, so X1 = 2.
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 2);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 1);  // only the EXAMINE after REMOVE failed
  // Transaction 1 has P1 = 1 and is left out by ALTER GE, keeping priority 0; transaction 2 has P1
  // = 2 and gets 9.
  EXPECT_EQ(sim->buscarTransaccion(1)->prioridad, 0);
  EXPECT_EQ(sim->buscarTransaccion(2)->prioridad, 9);
}

TEST(Bloques, OwnershipFollowsReleasesInAnyOrder) {
  // One transaction holds three facilities and gives them back out of order;
  // another holds one while the first terminates. Only a transaction that
  // still owns a facility may not terminate.
  const std::string cabeza = "         GENERATE ,,,1\n"
                             "         SEIZE    MAQA\n"
                             "         SEIZE    MAQB\n"
                             "         SEIZE    MAQC\n"
                             "         RELEASE  MAQB\n"
                             "         RELEASE  MAQA\n";
  const std::string otra = "         GENERATE ,,,1\n"
                           "         SEIZE    MAQD\n"
                           "         ADVANCE  10\n"
                           "         RELEASE  MAQD\n"
                           "         TERMINATE 1\n"
                           "         START 2\n";
  // With MAQC released the first transaction ends cleanly; START 2 is met by the TERMINATE 1 of
  // both transactions.
  auto libre = Correr(cabeza + "         RELEASE  MAQC\n         TERMINATE 1\n" + otra);
  EXPECT_FALSE(libre->HayError()) << libre->GetTipoError();
  // Without RELEASE MAQC the first transaction still owns MAQC at TERMINATE, so the run fails
  // although MAQA and MAQB were given back.
  auto duena = Correr(cabeza + "         TERMINATE 1\n" + otra);
  EXPECT_EQ(duena->GetTipoError(), "Una transacción propietaria de una facility está intentando terminar.");
}

TEST(Bloques, GroupMembershipSurvivesOtherMembersTerminating) {
  // Three transactions join G and H; the first and third terminate, the
  // second leaves G by REMOVE and is still a member of H afterwards.
  auto sim = Correr("         GENERATE ,,,3\n"
                    "         JOIN     G\n"
                    "         JOIN     H\n"
                    "         TEST E   XN1,2,FIN\n"
                    "         REMOVE   G\n"
                    "         ADVANCE  10\n"
                    "         EXAMINE  H,,NOH\n"
                    "         SAVEVALUE 1,1\n"
                    "NOH      EXAMINE  G,,NOG\n"
                    "         SAVEVALUE 2,1\n"
                    "NOG      TERMINATE 1\n"
                    "FIN      TERMINATE\n"
                    "         START 1\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 1);
  // Transactions 1 and 3 go to FIN, whose TERMINATE without an operand does not count toward START
  // 1; transaction 2 fails EXAMINE G after its REMOVE and skips SAVEVALUE 2, so X2 stays 0.
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 0);
}

// Two transactions pass QA and QB: TQA counts 2, TQB and TQB2 count 2 each because a DEPART
// tabulates in every table of its queue, and TQC counts 0 since QC is never used.
TEST(Bloques, DepartTabulatesInEveryTableOfItsQueueOnly) {
  auto sim = Correr("TQA      QTABLE   QA,0,5,5\n"
                    "TQB      QTABLE   QB,0,5,5\n"
                    "TQB2     QTABLE   QB,0,5,5\n"
                    "TQC      QTABLE   QC,0,5,5\n"
                    "         GENERATE ,,,2\n"
                    "         QUEUE    QA\n"
                    "         ADVANCE  3\n"
                    "         DEPART   QA\n"
                    "         QUEUE    QB\n"
                    "         DEPART   QB\n"
                    "         TERMINATE 1\n"
                    "         START 2\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  std::vector<std::string> reporte;
  TLecturaSimulacion(*sim).GenerarReporte2(reporte);
  // Each table's heading line, then the count of values it holds.
  std::vector<std::string> cuentas;
  std::string tabla;
  for (const std::string& l : reporte) {
    // A line holding " QTABLE " opens a table's section, and its first word, the table name, is
    // kept until that section's count line.
    if (l.find(" QTABLE ") != std::string::npos) tabla = l.substr(0, l.find(' '));
    // The count line's text from the colon on is added to the name, giving for example "TQA: 2".
    if (l.find("CANTIDAD DE VALORES TABULADOS") != std::string::npos)
      cuentas.push_back(tabla + l.substr(l.find(':')));
  }
  // Sorting removes any dependence on report order; "TQB2" sorts before "TQB:" because '2'
  // precedes ':' in ASCII.
  std::sort(cuentas.begin(), cuentas.end());
  EXPECT_EQ(cuentas, (std::vector<std::string>{"TQA: 2", "TQB2: 2", "TQB: 2", "TQC: 0"}));
}

// Fifty transactions walk twenty queues for good, each in two at a time:
// once every queue has had its members, entering and leaving queues
// allocates nothing.
TEST(Bloques, QueueAndDepartAllocateNothingOnceTheRunIsUnderWay) {
  TEditor editor;
  // SIG gives the next queue number, P1@20+1, so P1 = 1 leads to 2 and P1 = 20 back to 1; each
  // transaction stands in queues P1 and V$SIG at once and then moves on by one.
  const std::string fuente =
      "SIG      VARIABLE P1@20+1\n"
      "         GENERATE 1,,,50\n"
      "         ASSIGN   1,1\n"
      "OTRA     QUEUE    P1\n"
      "         QUEUE    V$SIG\n"
      "         ADVANCE  2\n"
      "         DEPART   P1\n"
      "         DEPART   V$SIG\n"
      "         ASSIGN   1,V$SIG\n"
      "         TRANSFER ,OTRA\n";
  const TResultadoCompilacion c = editor.Compilar(fuente);
  ASSERT_TRUE(c.Exito()) << c.errores;
  TSimulacion sim;
  // Initialize takes the source and compiled lines directly instead of going through Correr, so
  // that the same run can be driven in two slices.
  ASSERT_TRUE(sim.Initialize(DividirLineas(fuente), DividirLineas(c.programa)));
  ASSERT_TRUE(sim.Play(1));
  // The first 20000 steps let every queue hold members; the allocation counter is then sampled and
  // must not move over the next 20000.
  ASSERT_EQ(sim.Correr(20000), 20000);
  const long antes = test::gAsignaciones.load();
  ASSERT_EQ(sim.Correr(20000), 20000);
  EXPECT_EQ(test::gAsignaciones.load() - antes, 0);
  EXPECT_FALSE(sim.HayError()) << sim.GetTipoError();
}

TEST(Bloques, PreemptPriorityModeResumesTheOwnerLater) {
  // Transaction 1 holds MAQ from 0 for 50; transaction 2, priority 5, preempts at 10 in PR mode
  // and puts the owner's 40 remaining units in P2, returns MAQ at 15, and the owner resumes and
  // releases at 15 + 40 = 55.
  auto sim = Correr("         GENERATE ,,,1\n"
                    "         SEIZE    MAQ\n"
                    "         ADVANCE  50\n"
                    "         RELEASE  MAQ\n"
                    "         SAVEVALUE 1,AC1\n"
                    "         SAVEVALUE 3,P2\n"
                    "         TERMINATE 1\n"
                    "         GENERATE 10,,,1,5\n"
                    "         PREEMPT  MAQ,PR,,2\n"
                    "         SAVEVALUE 2,AC1\n"
                    "         ADVANCE  5\n"
                    "         RETURN   MAQ\n"
                    "         TERMINATE 1\n"
                    "         START 2\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  // The owner was interrupted at 10 with 40 left and resumed at 15.
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 10);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 55);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), 40);  // PREEMPT D: the owner's remaining time
}

TEST(Bloques, TransactionsReleasedTogetherMoveInTheOrderTheyWereBlocked) {
  // Transactions 1, 3 and 4 block on GATE LS in that order (2 is the later
  // arrival of the second GENERATE); when it sets the switch they pass in
  // blocking order: X1 records the sequence as decimal digits.
  auto sim = Correr("SECUENCIA VARIABLE X1#10+XN1\n"
                    "         GENERATE ,,,3\n"
                    "         GATE LS  LLAVE\n"
                    "         SAVEVALUE 1,V$SECUENCIA\n"
                    "         TERMINATE 1\n"
                    "         GENERATE 5,,,1\n"
                    "         LOGIC S  LLAVE\n"
                    "         TERMINATE\n"
                    "         START 3\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  // SECUENCIA appends XN1 as a decimal digit: 0*10+1 = 1, then 1*10+3 = 13, then 13*10+4 = 134,
  // which is the blocking order.
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 134);
}

TEST(Bloques, FunavailInterruptsTheOwnerAndFavailResumesIt) {
  // The owner holds GRUA from 0 for 30; the facility breaks from 10 to 25, so
  // the owner finishes at 45 and the facility counts 15 time units unavailable.
  auto sim = Correr("         GENERATE ,,,1\n"
                    "         SEIZE    GRUA\n"
                    "         ADVANCE  30\n"
                    "         RELEASE  GRUA\n"
                    "         SAVEVALUE 1,AC1\n"
                    "         TERMINATE 1\n"
                    "         GENERATE 10,,,1\n"
                    "         FUNAVAIL GRUA\n"
                    "         ADVANCE  15\n"
                    "         FAVAIL   GRUA\n"
                    "         TERMINATE 1\n"
                    "         START 2\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 45);
  const TFacility* f = test::Peer(*sim).GetFacility(-1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->tiempo_acumulado_rotura, 15);
  // Utilization counts the owner's 30 units of ADVANCE, while the 15 units of breakdown are
  // counted apart.
  EXPECT_EQ(f->util, 30);
}

// Each case runs against S of capacity 4: LEAVE 3 after ENTER 2 would leave 5 units free, and
// DEPART from a queue never entered would make its content negative.
TEST(Bloques, StorageErrors) {
  struct Caso {
    const char* bloques;
    const char* error;
  } casos[] = {
      {"         ENTER    9\n", "Referencia a una entidad storage inexistente. (Storage: 9)."},
      {"         ENTER    S,2\n         LEAVE    S,3\n",
       "Storage: S. Se liberaron más unidades de storage que la capacidad máxima."},
      {"         DEPART   COLA\n", "Contenido de la cola COLA negativo."},
      // Negative units would take the free units above the capacity.
      {"         ENTER    S,-5\n",
       "Storage: S. Se intentó ocupar o liberar una cantidad negativa de unidades de storage."},
      {"         ENTER    S,2\n         LEAVE    S,-5\n",
       "Storage: S. Se intentó ocupar o liberar una cantidad negativa de unidades de storage."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bloques);
    auto sim = Correr(std::string("S        STORAGE  4\n         GENERATE ,,,1\n") + c.bloques +
                      "         TERMINATE 1\n         START 1\n");
    EXPECT_EQ(sim->GetTipoError(), c.error);
  }
}

}  // namespace
}  // namespace kavrel

namespace kavrel {
namespace {

// Each operator of GATE and TEST sends the transaction on (X1 = 1) or to OTRO
// (X1 = 2), with one unit of the storage CAJA in use, facility 1 idle and
// logic switch 1 reset.
TEST(Operadores, EachOperatorDecidesAsItsName) {
  // With CAJA of capacity 2 holding one unit, the storage is neither empty nor full and is
  // available; facility 1 is never seized, so it is idle, available and not interrupted; switch 1
  // is reset, so LS fails.
  const struct {
    const char* bloque;
    int32_t x1;
  } casos[] = {
      {"TEST E 2,2,OTRO", 1},       {"TEST NE 2,2,OTRO", 2},     {"TEST G 2,2,OTRO", 2},
      {"TEST G 3,2,OTRO", 1},       {"TEST GE 2,2,OTRO", 1},     {"TEST GE 2,3,OTRO", 2},
      {"TEST L 2,2,OTRO", 2},       {"TEST L 2,3,OTRO", 1},      {"TEST LE 2,2,OTRO", 1},
      {"TEST LE 3,2,OTRO", 2},
      {"GATE SE CAJA,OTRO", 2},     {"GATE SNE CAJA,OTRO", 1},   {"GATE SF CAJA,OTRO", 2},
      {"GATE SNF CAJA,OTRO", 1},    {"GATE SV CAJA,OTRO", 1},    {"GATE SNV CAJA,OTRO", 2},
      {"GATE U 1,OTRO", 2},         {"GATE NU 1,OTRO", 1},       {"GATE FV 1,OTRO", 1},
      {"GATE FNV 1,OTRO", 2},       {"GATE I 1,OTRO", 2},        {"GATE NI 1,OTRO", 1},
      {"GATE LS 1,OTRO", 2},        {"GATE LR 1,OTRO", 1},
  };
  // Each operator runs in its own simulation, so no case sees state from another; X1 = 1 means the
  // block let the transaction on.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.bloque);
    auto sim = Correr(std::string("CAJA     STORAGE 2\n"
                                  "         GENERATE ,,,1\n"
                                  "         ENTER    CAJA\n"
                                  "         ") +
                      c.bloque +
                      "\n"
                      "         SAVEVALUE 1,1\n"
                      "         TERMINATE 1\n"
                      "OTRO     SAVEVALUE 1,2\n"
                      "         TERMINATE 1\n"
                      "         START 1\n");
    EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
    EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), c.x1);
  }
}

}  // namespace
}  // namespace kavrel
