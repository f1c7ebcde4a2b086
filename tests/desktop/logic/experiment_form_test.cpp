/*
 * Tests the experiment form helpers: reading the six text fields into run parameters, naming the
 * first bad field and its message, turning results into table rows, notes and a status line, and
 * exporting them to CSV or JSON. Resultado builds a three-replication result whose last
 * replication failed; the last two tests share it.
 */
#include "desktop/logic/experiment_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "desktop/logic/test_files.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

TEST(ExperimentForm, ReadsTheFieldsIgnoringBlanks) {
  TCamposDeExperimento c;
  // Surrounding spaces are ignored, a blank warm-up reads as 0, and the comma decimal "0,9" reads
  // as 0.9.
  c.replicaciones = " 20 ";
  c.calentamiento = "";
  c.start = "150";
  c.semilla = "7";
  c.confianza = "0,9";
  c.hilos = "3";
  std::string error;
  // Output parameter: set to the first bad field when reading fails.
  TCampoDeExperimento campo{};
  const auto p = LeerCamposDeExperimento(c, error, campo);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->experimento.replicaciones, 20);
  EXPECT_EQ(p->experimento.calentamiento, 0);
  EXPECT_EQ(p->experimento.start, 150);
  EXPECT_EQ(p->experimento.semilla, 7u);
  EXPECT_DOUBLE_EQ(p->confianza, 0.9);
  EXPECT_EQ(p->hilos, 3);

  // A blank START leaves it unset, so the program's own run control applies.
  c.start = "  ";  // the program's own run control
  const auto q = LeerCamposDeExperimento(c, error, campo);
  ASSERT_TRUE(q) << error;
  EXPECT_FALSE(q->experimento.start);
}

TEST(ExperimentForm, NamesTheFirstBadFieldWithItsMessage) {
  using F = TCampoDeExperimento;
  struct Caso {
    F campo;
    const char* valor;
    const char* mensaje;
  } casos[] = {
      {F::Replicaciones, "0", "La cantidad de réplicas debe ser un número entero entre 1 y 1000000."},
      {F::Replicaciones, "diez", "La cantidad de réplicas debe ser un número entero entre 1 y 1000000."},
      {F::Calentamiento, "-1", "El calentamiento debe ser un número entero mayor o igual a cero (o quedar vacío)."},
      {F::Start, "0",
       "El START debe ser un número entero mayor a cero, o quedar vacío para seguir el control del programa."},
      {F::Semilla, "", "La semilla debe ser un número entero mayor a cero."},
      {F::Semilla, "99999999999", "La semilla debe ser un número entero mayor a cero."},
      {F::Confianza, "1", "La confianza debe estar entre 0 y 1 (por ejemplo 0.95)."},
      {F::Confianza, "0.95x", "La confianza debe estar entre 0 y 1 (por ejemplo 0.95)."},
      {F::Hilos, "5000", "Los hilos deben ser un número entero entre 1 y 4096."},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.valor);
    TCamposDeExperimento c;
    // Ordered like the field enum, because the enum value indexes this array.
    std::string* campos[] = {&c.replicaciones, &c.calentamiento, &c.start, &c.semilla, &c.confianza, &c.hilos};
    *campos[static_cast<int>(k.campo)] = k.valor;
    std::string error;
    // Starts at a different field than expected, so the check below proves the reader set it.
    TCampoDeExperimento campo = k.campo == F::Hilos ? F::Replicaciones : F::Hilos;
    EXPECT_FALSE(LeerCamposDeExperimento(c, error, campo));
    EXPECT_EQ(campo, k.campo);
    EXPECT_EQ(error, k.mensaje);
  }
}

TResultadoDeExperimento Resultado() {
  TResultadoDeExperimento r;
  r.experimento.replicaciones = 3;
  TReplica a{0, "S_FIN", 10, -1, {}, {{"END_TIME", 100}, {"QUEUE FILA AVE_CONT", 1.5}}};
  TReplica b{1, "S_FIN", 12, -1, {}, {{"END_TIME", 100}, {"QUEUE FILA AVE_CONT", 2.5}}};
  // This replication failed and has no figures, so the summary rests on the first two.
  TReplica c{2, "S_ERR_EXE", 3, 4, {"Error en linea 5 -> División por cero"}, {}};
  r.replicas = {a, b, c};
  r.resumen = Resumir(r.replicas, r.confianza);
  return r;
}

TEST(ExperimentForm, TableRowsAndNotesTellFiguresAndFailedReplications) {
  TResultadoDeExperimento r = Resultado();
  const auto filas = FilasDeResultado(r.resumen);
  ASSERT_EQ(filas.size(), 2u);
  // END_TIME is 100 in both counted replications: count 2, mean 100, deviation 0.
  EXPECT_EQ(filas[0], (std::vector<std::string>{"END_TIME", "2", "100.000", "0.000", "0.000"}));
  EXPECT_EQ(filas[1][0], "QUEUE FILA AVE_CONT");
  EXPECT_EQ(filas[1][2], "2.000");
  // Values 1.5 and 2.5: mean 2.0, sample deviation sqrt((0.25 + 0.25) / 1) ≈ 0.707.
  EXPECT_EQ(filas[1][3], "0.707");
  // One value has no deviation.
  EXPECT_EQ(FilasDeResultado({{"X", 1, 3, std::nan(""), std::nan("")}})[0][3], "-");

  // A failed replication gets a note, followed by each of its errors indented.
  EXPECT_EQ(NotasDeResultado(r), (std::vector<std::string>{"Réplica 2 (S_ERR_EXE): no entra en el resumen.",
                                                           "    Error en linea 5 -> División por cero"}));
  EXPECT_EQ(EstadoDeResultado(r), "Experimento finalizado: 2 de 3 réplicas terminadas.");
  r.cancelado = true;
  r.replicas.pop_back();
  // Once cancelled, the first note reports how many replications ran.
  EXPECT_EQ(NotasDeResultado(r).at(0), "Experimento cancelado: 2 de 3 réplicas ejecutadas.");
  EXPECT_EQ(EstadoDeResultado(r), "Cancelado: 2 de 3 réplicas terminadas.");
  r.errores = {"Error en linea 2 -> Bloque inválido"};
  EXPECT_EQ(NotasDeResultado(r).at(0), r.errores[0]);
  // Program errors take over both the first note and the status line.
  EXPECT_EQ(EstadoDeResultado(r), "El programa tiene errores: no se ejecutó ninguna réplica.");
}

TEST(ExperimentForm, ExportsCsvAndJsonThatReadBack) {
  const fs::path dir = fs::temp_directory_path() / ("kavrel_experiment_form_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const TResultadoDeExperimento r = Resultado();
  std::string error;
  const std::string csv = RutaDeExportacion((dir / "salida").string(), TFormatoDeExperimento::Csv);
  // The format's extension is added to a bare name; "a.JSON" already has one, whatever its case,
  // and stays as given.
  EXPECT_EQ(fs::path(csv).filename(), "salida.csv");
  EXPECT_EQ(RutaDeExportacion("a.JSON", TFormatoDeExperimento::Json), "a.JSON");
  ASSERT_TRUE(ExportarExperimento(r, TFormatoDeExperimento::Csv, csv, error)) << error;
  // The exported CSV equals what ReplicasCsv makes from the replications.
  EXPECT_EQ(ReadAll(csv), ReplicasCsv(r.replicas));

  const std::string json = (dir / "e.json").string();
  ASSERT_TRUE(ExportarExperimento(r, TFormatoDeExperimento::Json, json, error)) << error;
  TExperimento e;
  double confianza = 0;
  std::vector<TReplica> leidas;
  ASSERT_TRUE(LeerExperimentoJson(ReadAll(json), e, confianza, leidas, error)) << error;
  EXPECT_EQ(leidas.size(), 3u);
  EXPECT_EQ(e.replicaciones, 3);

  // A folder that does not exist: the reason, and no file.
  const std::string mala = (dir / "no" / "e.csv").string();
  // The parent folder is missing: the export fails with a reason and writes no file.
  EXPECT_FALSE(ExportarExperimento(r, TFormatoDeExperimento::Csv, mala, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(mala));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavrel
