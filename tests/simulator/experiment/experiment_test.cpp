/*
 * Checks the replicated-experiment layer. CorrerReplica and CorrerReplicas run a program once per
 * replication, each on its own random stream. Resumir reduces each figure to a mean, deviation and
 * confidence half-width, and TextoResumen, ReplicasCsv and ExperimentoJson write the results.
 * Slices run apart, written as JSON and joined by UnirReplicas must equal a local run, and the
 * merge refuses parts of another experiment. Further cases cover stream starts, warm-up, the
 * program's own run control, overlap warnings, slice bounds and the batch array script.
 */
#include "simulator/experiment/experiment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/texto_fuente.h"
#include "common/text_utils.h"
#include "simulator/engine/kernel/generador_random.h"

namespace kavrel {
namespace {

// Reads an example model from the source tree's examples folder and splits it into lines; a failed
// read is recorded as a test failure with its reason.
std::vector<std::string> Ejemplo(const std::string& nombre) {
  std::string texto, error;
  EXPECT_TRUE(LeerArchivo(std::string(KAVREL_SOURCE_DIR) + "/examples/" + nombre, texto, error, 1 << 20)) << error;
  return DividirLineas(texto);
}

// Indexes summary rows by figure name; a repeated name keeps the last row.
std::map<std::string, TFilaResumen> PorFigura(const std::vector<TFilaResumen>& filas) {
  std::map<std::string, TFilaResumen> m;
  for (const TFilaResumen& f : filas) m[f.figura] = f;
  return m;
}

// Two runs match when each replication has the same state and draw count, and the same figures in
// the same order with bit-equal values.
void ExpectMismasReplicas(const std::vector<TReplica>& a, const std::vector<TReplica>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].estado, b[i].estado);
    EXPECT_EQ(a[i].sorteos, b[i].sorteos);
    ASSERT_EQ(a[i].figuras.size(), b[i].figuras.size());
    for (size_t k = 0; k < a[i].figuras.size(); ++k) {
      EXPECT_EQ(a[i].figuras[k].nombre, b[i].figuras[k].nombre);
      EXPECT_EQ(a[i].figuras[k].valor, b[i].figuras[k].valor) << a[i].figuras[k].nombre;
    }
  }
}

// A seeded experiment on queues with known theory: each 95% interval holds
// the theoretical figure, and one or two workers give the same replications.
TEST(Experimento, IntervalsHoldQueueingTheoryWhateverTheWorkers) {
  struct Caso {
    const char* programa;
    std::vector<std::pair<std::string, double>> teoria;
  } casos[] = {
      {"mm1.gps", {{"FACILITY SERVIDOR UTIL", 0.6}, {"QUEUE FILA AVE_CONT", 0.9}, {"QUEUE FILA AVE_TIME", 900}}},
      {"mmc.gps",
       {{"STORAGE SERVIDORES UTIL", 0.7},
        {"STORAGE SERVIDORES AVE_C", 2.1},
        {"QUEUE FILA AVE_CONT", 1.1488},
        {"QUEUE FILA AVE_TIME", 1148.8}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.programa);
    const std::vector<std::string> programa = Ejemplo(c.programa);
    // Twenty replications from seed 1 with a start of 1, run on one and on two workers.
    const TExperimento e{20, 1, 1};
    const std::vector<TReplica> uno = CorrerReplicas(programa, e, 0, 20, 1);
    const std::vector<TReplica> dos = CorrerReplicas(programa, e, 0, 20, 2);
    ExpectMismasReplicas(uno, dos);
    const auto resumen = PorFigura(Resumir(dos, 0.95));
    for (const auto& [figura, valor] : c.teoria) {
      SCOPED_TRACE(figura);
      ASSERT_EQ(resumen.count(figura), 1u);
      const TFilaResumen& f = resumen.at(figura);
      EXPECT_EQ(f.n, 20);
      EXPECT_GT(f.semiamplitud, 0);
      EXPECT_LE(std::fabs(f.media - valor), f.semiamplitud) << f.media << " +- " << f.semiamplitud;
      // The interval is informative: narrower than a fifth of the value.
      EXPECT_LT(f.semiamplitud, valor / 5);
    }
    EXPECT_EQ(resumen.at("END_TIME").media, 2000000);
  }
}

// Replication i is the run whose generator starts i * 2654435769 (mod 2^32)
// draws after the seed, or after the program's RMULT when it has one.
TEST(Experimento, ReplicationStartsItsStreamAfterTheSeedOrRmult) {
  std::vector<std::string> programa = Ejemplo("mm1.gps");
  const TExperimento dos{2, 5, 1};
  // Replication 1 from seed 5 must equal replication 0 of an experiment whose seed is 5 jumped
  // ahead by one stride.
  const TReplica segunda = CorrerReplica(programa, dos, 1);
  const TExperimento saltada{1, TGeneradorRandom::Saltado(5, 2654435769u), 1};
  ExpectMismasReplicas({segunda}, {CorrerReplica(programa, saltada, 0)});
  const TExperimento cuatro{4, 5, 1};
  // For replication 3 the jump is three strides taken mod 2^32: 3 * 2654435769 = 7963307307, and
  // minus 4294967296 that is 3668340011.
  const TExperimento tercera{1, TGeneradorRandom::Saltado(5, 3 * uint64_t{2654435769u} % (uint64_t{1} << 32)), 1};
  ExpectMismasReplicas({CorrerReplica(programa, cuatro, 3)}, {CorrerReplica(programa, tercera, 0)});
  // The replication draws thousands of numbers and differs from replication 0 in a figure, so the
  // equalities above compare distinct runs.
  EXPECT_GT(segunda.sorteos, 2000u);
  EXPECT_EQ(segunda.figuras.size(), CorrerReplica(programa, dos, 0).figuras.size());
  EXPECT_NE(segunda.figuras[1].valor, CorrerReplica(programa, dos, 0).figuras[1].valor);

  // With RMULT 777 at the top the experiment's seed no longer matters: seeds 5 and 99 give the
  // same replication 1, and replication 0 equals a run from seed 777.
  programa.insert(programa.begin(), "          RMULT     777");
  const TReplica conRmult = CorrerReplica(programa, dos, 1);
  ExpectMismasReplicas({conRmult}, {CorrerReplica(programa, TExperimento{2, 99, 1}, 1)});
  ExpectMismasReplicas({CorrerReplica(programa, dos, 0)}, {CorrerReplica(programa, TExperimento{1, 777, 1}, 0)});
  EXPECT_NE(conRmult.figuras[1].valor, CorrerReplica(programa, dos, 0).figuras[1].valor);
}

std::map<std::string, double> Valores(const TReplica& r) {
  std::map<std::string, double> m;
  for (const TFigura& f : r.figuras) m[f.nombre] = f.valor;
  return m;
}

// A server held for the first 100 time units piles up a queue that is gone
// by the 20th termination: after a warm-up of 20 the statistics start from
// zero, while the clock keeps running from the start of the run.
TEST(Experimento, WarmUpClearsTheStatisticsAndKeepsTheClock) {
  // The first transaction holds CAJA for 100 time units while arrivals every 10 queue behind it;
  // each later arrival holds CAJA for 5.
  const std::vector<std::string> programa = {
      "          GENERATE  ,,,1", "          SEIZE     CAJA", "          ADVANCE   100",
      "          RELEASE   CAJA", "          TERMINATE 0",    "          GENERATE  10",
      "          QUEUE     FILA", "          SEIZE     CAJA", "          DEPART    FILA",
      "          ADVANCE   5",    "          RELEASE   CAJA", "          TERMINATE 1",
  };
  // sin counts 30 terminations from the start, and con counts 10 after a warm-up of 20. Both end
  // at 305: the 30th arrival at 300 plus its service of 5.
  const TReplica sin = CorrerReplica(programa, TExperimento{1, 1, 30}, 0);
  const TReplica con = CorrerReplica(programa, TExperimento{1, 1, 10, 20}, 0);
  ASSERT_EQ(sin.estado, "S_FIN");
  ASSERT_EQ(con.estado, "S_FIN");
  EXPECT_EQ(Valores(sin).at("END_TIME"), 305);
  EXPECT_EQ(Valores(con).at("END_TIME"), 305);
  // Without a warm-up the queue builds up during the 100-unit hold. After the warm-up each arrival
  // enters FILA and leaves it at once, so the maximum is 1 and no time is spent waiting.
  EXPECT_EQ(Valores(sin).at("QUEUE FILA MAX"), 10);
  EXPECT_EQ(Valores(con).at("QUEUE FILA MAX"), 1);
  EXPECT_GT(Valores(sin).at("QUEUE FILA AVE_TIME"), 20);
  EXPECT_EQ(Valores(con).at("QUEUE FILA AVE_TIME"), 0);
  // Each measured hold of CAJA lasts exactly the 5 of ADVANCE 5.
  EXPECT_EQ(Valores(con).at("FACILITY CAJA AVE_TIME"), 5);

  // A warm-up that outlasts the transactions leaves nothing to reset from:
  // the replication fails with the engine's reason, told once.
  const TReplica corta = CorrerReplica({"          GENERATE  ,,,2", "          TERMINATE 1"}, TExperimento{1, 1, 1, 5}, 0);
  EXPECT_EQ(corta.estado, "S_ERR_EXE");
  EXPECT_EQ(corta.errores, std::vector<std::string>{
                               "Se intento obtener el tiempo de la primer transacción de la FEC y ésta estaba vacía."});
}

// Without --start a replication carries out the program's own run control:
// its RESET is the warm-up (the same replication as --warmup gives), a CLEAR
// with an RMULT repeats the measured run, and the figures are the last
// START's.
TEST(Experimento, ReplicationCarriesOutTheProgramsRunControl) {
  std::vector<std::string> modelo = Ejemplo("mm1.gps");
  modelo.pop_back();  // its START 1
  // Appends run-control statements to the model with its last line removed.
  const auto con = [&](std::vector<std::string> control) {
    std::vector<std::string> p = modelo;
    p.insert(p.end(), control.begin(), control.end());
    return p;
  };
  // With no start given, the program's own START, RESET, CLEAR and RMULT statements drive each
  // replication.
  const TExperimento propio{3, 5, std::nullopt};
  const TReplica conReset = CorrerReplica(con({" START 1,NP", " RESET", " START 2"}), propio, 1);
  // START 1,NP, RESET and START 2 must equal START 2 run after an experiment warm-up of 1.
  const TReplica conWarmup = CorrerReplica(con({" START 2"}), TExperimento{3, 5, std::nullopt, 1}, 1);
  ASSERT_EQ(conReset.estado, "S_FIN");
  ExpectMismasReplicas({conReset}, {conWarmup});
  EXPECT_EQ(Valores(conReset).at("END_TIME"), 6000000);
  const TReplica sinReset = CorrerReplica(con({" START 3"}), propio, 1);
  EXPECT_EQ(Valores(sinReset).at("END_TIME"), 6000000);
  // Three terminations without a reset reach the same END_TIME, but the statistics then include
  // the first termination, so the utilization differs.
  EXPECT_NE(Valores(sinReset).at("FACILITY SERVIDOR UTIL"), Valores(conReset).at("FACILITY SERVIDOR UTIL"));
  // --start replaces the program's statements.
  ExpectMismasReplicas({CorrerReplica(con({" START 1", " RESET", " START 2"}), TExperimento{3, 5, 3}, 1)}, {sinReset});
  // RMULT, START, CLEAR, RMULT, START: the last report is the first one again.
  const TReplica una = CorrerReplica(con({" RMULT 9", " START 1"}), propio, 2);
  const TReplica repetida = CorrerReplica(con({" RMULT 9", " START 1", " CLEAR", " RMULT 9", " START 1"}), propio, 2);
  EXPECT_EQ(Valores(una), Valores(repetida));
  EXPECT_EQ(repetida.sorteos, una.sorteos);  // counted from the reseed
  // An RMULT between two STARTs reseeds at its place; one before the first
  // START is the load's, also when --warmup goes in front of that START.
  const TReplica dos = CorrerReplica(con({" START 1", " START 1"}), propio, 2);
  const TReplica reseed = CorrerReplica(con({" START 1", " RMULT 9", " START 1"}), propio, 2);
  // Reseeding between the two STARTs counts draws only from the reseed, so the total falls below
  // three quarters of the two STARTs' total.
  EXPECT_LT(reseed.sorteos, dos.sorteos * 3 / 4);
  EXPECT_NE(Valores(reseed), Valores(dos));
  ExpectMismasReplicas({CorrerReplica(con({" RMULT 9", " START 2"}), TExperimento{3, 5, std::nullopt, 1}, 2)},
                       {CorrerReplica(con({" RMULT 9", " START 1,NP", " RESET", " START 2"}), propio, 2)});
}

TEST(Experimento, FailedReplicationsAreNamedAndLeftOutOfTheSummary) {
  // About half the runs release a facility nobody holds.
  const std::vector<std::string> programa = {
      "          GENERATE  10",     "          TRANSFER  .5,,MAL", "          SEIZE     CAJA",
      "          ADVANCE   5",      "          RELEASE   CAJA",    "          TERMINATE 1",
      "MAL       RELEASE   CAJA", "          TERMINATE 1",
  };
  // With a start of 1 each replication ends at its first termination, so it fails exactly when its
  // first transaction takes the branch to MAL.
  const TExperimento e{8, 1, 1};
  const std::vector<TReplica> replicas = CorrerReplicas(programa, e, 0, 8, 2);
  int64_t terminadas = 0;
  std::vector<int64_t> fallidas;
  for (const TReplica& r : replicas) {
    if (r.Terminada())
      ++terminadas;
    else
      fallidas.push_back(r.indice);
  }
  ASSERT_GT(terminadas, 1);
  ASSERT_FALSE(fallidas.empty());
  // Replication indices equal their positions in the returned vector.
  const TReplica& mala = replicas[static_cast<size_t>(fallidas[0])];
  EXPECT_EQ(mala.estado, "S_ERR_EXE");
  EXPECT_EQ(mala.linea, 6);
  ASSERT_FALSE(mala.errores.empty());

  const std::vector<TFilaResumen> resumen = Resumir(replicas, 0.95);
  // Only finished replications enter the summary, so END_TIME's count equals terminadas.
  EXPECT_EQ(PorFigura(resumen).at("END_TIME").n, terminadas);
  // The text gives how many replications failed out of 8, then for each failed one its index,
  // state and errors, indented.
  const std::vector<std::string> texto = TextoResumen(e, 0.95, replicas, resumen);
  auto contiene = [&texto](const std::string& linea) {
    return std::find(texto.begin(), texto.end(), linea) != texto.end();
  };
  EXPECT_TRUE(contiene("Réplicas que no terminaron: " + std::to_string(fallidas.size()) +
                       " de 8 (no entran en el resumen)"));
  EXPECT_TRUE(contiene("  Réplica " + std::to_string(fallidas[0]) + " (S_ERR_EXE):"));
  EXPECT_TRUE(contiene("    " + mala.errores.back()));
}

// The streams of every two replications of 10 or 20: their first 10,000
// numbers do not correlate, and neither they nor the same streams a few
// draws apart differ by a constant (starts a multiple of 2^30 draws apart
// would make one stream the other plus a constant).
TEST(Experimento, ReplicationStreamsAreUnrelated) {
  // Each stream is read for 10,000 draws plus 4 more, so every lag from 0 to 4 has 10,000 pairs.
  constexpr size_t kSorteos = 10000, kDesfase = 4;
  for (const int64_t n : {10, 20}) {
    const TExperimento e{n, 1, 1};
    std::vector<std::vector<uint32_t>> estados;
    for (int64_t i = 0; i < n; ++i) {
      TGeneradorRandom g(e.semilla);
      // Each stream starts where InicioDeReplica puts replication i, and the generator's state is
      // recorded after every draw.
      g.Saltar(InicioDeReplica(e, i));
      estados.emplace_back();
      for (size_t k = 0; k < kSorteos + kDesfase; ++k) {
        g.Real();
        estados.back().push_back(g.GetEstado());
      }
    }
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = i + 1; j < n; ++j) {
        SCOPED_TRACE(testing::Message() << n << " replications, " << i << " and " << j);
        const std::vector<uint32_t>& a = estados[static_cast<size_t>(i)];
        const std::vector<uint32_t>& b = estados[static_cast<size_t>(j)];
        double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
        for (size_t k = 0; k < kSorteos; ++k) {
          // Dividing by 2^32 maps each state into [0, 1) before the correlation is taken.
          const double x = a[k] / 4294967296.0, y = b[k] / 4294967296.0;
          sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
        }
        const double m = kSorteos;
        // Pearson correlation from running sums: the covariance over the product of the two
        // deviations, with the 1/m factors cancelling.
        const double r = (sab - sa * sb / m) / std::sqrt((saa - sa * sa / m) * (sbb - sb * sb / m));
        EXPECT_LT(std::fabs(r), 0.05);
        for (size_t d = 0; d <= kDesfase; ++d)
          for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            std::vector<uint32_t> diferencias;
            // The unsigned subtraction wraps mod 2^32, so one stream being the other plus a
            // constant would make every difference the same value.
            for (size_t k = 0; k < kSorteos; ++k) diferencias.push_back((*q)[k] - (*p)[k + d]);
            std::sort(diferencias.begin(), diferencias.end());
            const auto distintas = std::unique(diferencias.begin(), diferencias.end()) - diferencias.begin();
            // More than 5,000 distinct differences out of 10,000 rule out a constant offset at
            // this lag, in either direction.
            EXPECT_GT(distintas, static_cast<long>(kSorteos / 2)) << "draws " << d << " apart";
          }
      }
  }
}

// The nearest two starts of n replications, found without visiting every
// pair, are those a brute force finds.
TEST(Experimento, NearestStartsOfTheReplications) {
  // Replication k starts at k * salto mod 2^32, on a circle of 2^32 positions.
  constexpr uint64_t kPeriodo = uint64_t{1} << 32;
  // The strides are the default, a tenth of the circle, a small value and zero, with which every
  // start coincides.
  for (const uint64_t salto : {uint64_t{2654435769u}, kPeriodo / 10, uint64_t{12345}, uint64_t{0}}) {
    // A single replication has no pair, so the expected distance stays at 2^32.
    uint64_t minima = kPeriodo;
    for (int64_t n = 1; n <= 300; ++n) {
      if (n > 1) {
        // The distance between starts i and j is that of start j - i from start 0, so each new n
        // adds one offset r, whose circular distance is the smaller of r and 2^32 - r.
        const uint64_t r = static_cast<uint64_t>(n - 1) * salto % kPeriodo;
        minima = std::min({minima, r, kPeriodo - r});
      }
      TExperimento e{n, 1, 1};
      e.salto = salto;
      ASSERT_EQ(DistanciaMinimaEntreReplicas(e), minima) << salto << " " << n;
    }
  }
  // 2654435769 is odd, so 2^32 replications start at every position once and the nearest two lie 1
  // apart.
  EXPECT_EQ(DistanciaMinimaEntreReplicas(TExperimento{int64_t{1} << 32, 1, 1}), 1u);
}

TEST(Experimento, WarnsWhenAReplicationMayReachAnotherStream) {
  const std::vector<std::string> programa = Ejemplo("mm1.gps");
  // 2^30 replications start at most a few draws apart; one replication of
  // mm1 draws thousands.
  const TExperimento e{int64_t{1} << 30, 1, 1};
  const uint64_t distancia = DistanciaMinimaEntreReplicas(e);
  ASSERT_LT(distancia, 10u);
  const std::vector<TReplica> replicas = {CorrerReplica(programa, e, 0)};
  // The warning names the replication, its draw count and the nearest distance between starts, and
  // it is given here because the draws exceed that distance.
  EXPECT_EQ(AvisosDeSolape(e, replicas),
            std::vector<std::string>{"Aviso: la réplica 0 usó " + std::to_string(replicas[0].sorteos) +
                                     " números aleatorios, más que los " + std::to_string(distancia) +
                                     " que separan los comienzos más cercanos de dos réplicas; sus secuencias pueden "
                                     "solaparse (use menos réplicas)."});
  // The same replication in an experiment of 20 draws far less than their
  // nearest starts lie apart.
  const TExperimento pocas{20, 1, 1};
  EXPECT_TRUE(AvisosDeSolape(pocas, {CorrerReplica(programa, pocas, 0)}).empty());
}

TEST(Experimento, SummaryTableLayout) {
  const TExperimento e{3, 7, 10};
  // Fields in order: index, state, draws, line (-1 for none), errors and figures. Replication 2
  // has no FACILITY F UTIL, so that row counts n = 2.
  const std::vector<TReplica> replicas = {
      {0, "S_FIN", 10, -1, {}, {{"END_TIME", 100}, {"FACILITY F UTIL", 0.5}}},
      {1, "S_FIN", 10, -1, {}, {{"END_TIME", 110}, {"FACILITY F UTIL", 0.7}}},
      {2, "S_FIN", 10, -1, {}, {{"END_TIME", 120}}},
  };
  // END_TIME 100, 110 and 120 give a mean of 110, a deviation of 10 and a half-width of 4.303 * 10
  // / sqrt 3 = 24.841. Utilizations 0.5 and 0.7 give a mean of 0.6, a deviation of 0.141 and a
  // half-width of 12.706 * 0.141 / sqrt 2 = 1.271.
  const std::vector<std::string> esperado = {
      "Experimento: 3 réplicas, semilla 7, start 10, confianza 95%",
      "",
      "FIGURA                    MEDIA      DESV.EST.   SEMIAMPLITUD      N",
      "END_TIME                110.000         10.000         24.841      3",
      "FACILITY F UTIL           0.600          0.141          1.271      2",
  };
  EXPECT_EQ(TextoResumen(e, 0.95, replicas, Resumir(replicas, 0.95)), esperado);
}

TEST(Experimento, CsvHasOneColumnPerFigureAndQuotesNames) {
  const std::vector<TReplica> replicas = {
      {0, "S_FIN", 12, -1, {}, {{"END_TIME", 100}, {"SAVEVALUE \"A,B\" VALUE", 2.5}}},
      {1, "S_ERR_EXE", 3, 4, {"Error"}, {{"END_TIME", 40}}},
  };
  // There is one column per figure. A name holding a comma or quote is quoted with its inner
  // quotes doubled, and a replication that lacks a figure leaves that cell empty. Line and errors
  // are not written.
  EXPECT_EQ(ReplicasCsv(replicas),
            "replica,estado,sorteos,END_TIME,\"SAVEVALUE \"\"A,B\"\" VALUE\"\n"
            "0,S_FIN,12,100,2.5\n"
            "1,S_ERR_EXE,3,40,\n");
}

// A job array's tasks run slices of the replications; their files merged
// give exactly the local experiment's replications and summary.
TEST(Experimento, SlicesMergedEqualTheLocalRun) {
  const std::vector<std::string> programa = Ejemplo("mm1.gps");
  // Seven replications from seed 3, start 1, warm-up 0, and the program's fingerprint, which the
  // merge compares.
  const TExperimento e{7, 3, 1, 0, HuellaDePrograma(programa)};
  const std::vector<TReplica> local = CorrerReplicas(programa, e, 0, 7, 2);
  const std::vector<TFilaResumen> resumenLocal = Resumir(local, 0.9);

  std::vector<std::pair<std::string, std::string>> archivos;
  for (int64_t i = 2; i >= 0; --i) {  // any order
    // The bounds are 0, 2, 4 and 7, so the three parts run replications 0-1, 2-3 and 4-6, each on
    // one worker.
    const std::vector<TReplica> parte = CorrerReplicas(programa, e, Corte(7, 3, i), Corte(7, 3, i + 1), 1);
    // Each part writes its own JSON under its own file name, summarizing only its replications;
    // the merged summary is rebuilt from all of them.
    archivos.emplace_back(ArchivoDeParte(i), ExperimentoJson(e, 0.9, parte, Resumir(parte, 0.9)));
  }
  TExperimento leido;
  double confianza = 0;
  std::vector<TReplica> unidas;
  std::string error;
  ASSERT_TRUE(UnirReplicas(archivos, leido, confianza, unidas, error)) << error;
  EXPECT_EQ(leido.replicaciones, 7);
  EXPECT_EQ(leido.semilla, 3u);
  EXPECT_EQ(leido.start, 1);
  EXPECT_EQ(leido.programa, e.programa);
  EXPECT_EQ(confianza, 0.9);
  ExpectMismasReplicas(unidas, local);
  // The merged result must print and serialize exactly as the local run does.
  EXPECT_EQ(TextoResumen(leido, confianza, unidas, Resumir(unidas, confianza)),
            TextoResumen(e, 0.9, local, resumenLocal));
  EXPECT_EQ(ExperimentoJson(leido, confianza, unidas, Resumir(unidas, confianza)),
            ExperimentoJson(e, 0.9, local, resumenLocal));
}

TEST(Experimento, MergeRefusesIncompleteOrMixedResults) {
  // Builds a result file with one finished replication per index. Each carries an error text with
  // quotes and a newline, and a figure of 1/3, so the JSON round trip of both can be checked.
  auto json = [](const TExperimento& e, std::vector<int64_t> indices, double confianza = 0.95) {
    std::vector<TReplica> r;
    for (int64_t i : indices) r.push_back({i, "S_FIN", 1, -1, {"línea \"1\"\n"}, {{"END_TIME", 1.0 / 3}}});
    return ExperimentoJson(e, confianza, r, {});
  };
  // Four replications from seed 1, start 5, warm-up 100 and a program fingerprint.
  const TExperimento e{4, 1, 5, 100, HuellaDePrograma({"          GENERATE  10", "          TERMINATE 1"})};
  // Parts of another experiment: each setting and the program's fingerprint.
  const auto otro = [&](auto cambio) {
    TExperimento x = e;
    cambio(x);
    return x;
  };
  const std::string huella = HuellaDePrograma({"          GENERATE  11", "          TERMINATE 1"});
  struct Mezcla {
    TExperimento x;
    double confianza;
    std::string campo;
  } mezclas[] = {
      {otro([&](TExperimento& x) { x.programa = huella; }), 0.95, "\"programa\" vale " + huella + " y en a vale " + e.programa},
      {otro([](TExperimento& x) { x.replicaciones = 5; }), 0.95, "\"replicaciones\" vale 5 y en a vale 4"},
      {otro([](TExperimento& x) { x.semilla = 2; }), 0.95, "\"semilla\" vale 2 y en a vale 1"},
      {otro([](TExperimento& x) { x.calentamiento = 0; }), 0.95, "\"calentamiento\" vale 0 y en a vale 100"},
      {otro([](TExperimento& x) { x.start = 6; }), 0.95, "\"start\" vale 6 y en a vale 5"},
      {otro([](TExperimento& x) { x.start.reset(); }), 0.95, "\"start\" vale null y en a vale 5"},
      {e, 0.9, "\"confianza\" vale 0.9 y en a vale 0.95"},
      {otro([](TExperimento& x) { x.salto = 429496729; }), 0.95, "\"salto\" vale 429496729 y en a vale 2654435769"},
  };
  for (const Mezcla& m : mezclas) {
    TExperimento x;
    double confianza = 0;
    std::vector<TReplica> r;
    std::string error;
    // Part a comes first, so each error names b and gives the field that differs with b's value
    // and a's.
    EXPECT_FALSE(UnirReplicas({{"a", json(e, {0, 1})}, {"b", json(m.x, {2, 3}, m.confianza)}}, x, confianza, r, error));
    EXPECT_EQ(error, "b: es de otro experimento: " + m.campo);
  }
  std::string sinHuella = json(e, {0, 1, 2, 3});
  // Renaming the programa key leaves a file the merge must reject for lacking its fingerprint.
  sinHuella.replace(sinHuella.find("\"programa\""), 10, "\"program\"");
  struct Caso {
    std::vector<std::pair<std::string, std::string>> archivos;
    std::string error;
  } casos[] = {
      {{{"a", json(e, {0, 1})}, {"b", json(e, {3})}}, "faltan 1 de 4 réplicas: 2"},
      {{{"a", json(e, {0, 1})}, {"b", json(e, {1, 2, 3})}}, "la réplica 1 está en a y en b"},
      {{{"a", json(e, {0, 1, 2, 7})}}, "a: la réplica 7 no es de un experimento de 4 réplicas"},
      {{{"a", json(e, {0, 1, 2, 3}).substr(0, 60)}}, "a: JSON inválido cerca del carácter 61"},
      {{{"a", "{\"replicas\": []}"}}, "a: falta el campo \"replicaciones\" de un experimento, o no es válido"},
      {{{"a", sinHuella}}, "a: falta el campo \"programa\" de un experimento, o no es válido"},
      {{{"a", "[]"}}, "a: no es el resultado de un experimento"},
      {{}, "no hay resultados que unir"},
  };
  // The cases: a missing replication listed by index, a duplicate, an index outside the
  // experiment, JSON cut after 60 characters, missing fields, a non-object and no files at all.
  for (const Caso& c : casos) {
    TExperimento x;
    double confianza = 0;
    std::vector<TReplica> r;
    std::string error;
    EXPECT_FALSE(UnirReplicas(c.archivos, x, confianza, r, error));
    EXPECT_EQ(error, c.error);
  }
  // Texts and reals survive the round trip exactly.
  TExperimento x;
  double confianza = 0;
  std::vector<TReplica> r;
  std::string error;
  // One complete file merges on its own, and its text and 1/3 come back equal, not merely near.
  ASSERT_TRUE(UnirReplicas({{"a", json(e, {0, 1, 2, 3})}}, x, confianza, r, error)) << error;
  EXPECT_EQ(r[2].errores, std::vector<std::string>{"línea \"1\"\n"});
  EXPECT_EQ(r[2].figuras[0].valor, 1.0 / 3);
}

TEST(Experimento, SlicesCoverEveryReplicationOnce) {
  // Bounds start at 0, end at n and never decrease, so the slices cover each replication once;
  // with 2 replications in 5 slices some slices are empty.
  for (const auto& [n, k] : {std::pair<int64_t, int64_t>{7, 3}, {2, 5}, {16, 16}, {int64_t{1} << 32, 1000}}) {
    SCOPED_TRACE(testing::Message() << n << "/" << k);
    EXPECT_EQ(Corte(n, k, 0), 0);
    EXPECT_EQ(Corte(n, k, k), n);
    for (int64_t i = 0; i < k; ++i) EXPECT_LE(Corte(n, k, i), Corte(n, k, i + 1));
  }
  // Seven replications in three slices give sizes 2, 2 and 3.
  EXPECT_EQ(Corte(7, 3, 1), 2);
  EXPECT_EQ(Corte(7, 3, 2), 4);
}

TEST(Experimento, SlurmJobArrayScript) {
  // The paths hold a space and an apostrophe, so the script's shell quoting is exercised.
  TTrabajoSlurm t;
  t.cli = "/opt/kavrel/bin/kavrel-cli";
  t.archivo = "/home/ana/el modelo's.gps";
  t.carpeta = "/scratch/exp1";
  t.tareas = 4;
  t.hilos = 2;
  t.confianza = 0.99;
  // Ten replications from seed 42, start 500 and warm-up 200. The script is an array of 4 tasks
  // with 2 CPUs each, and each task runs its slice into its own JSON file. An apostrophe inside a
  // quoted path is written as '\''.
  EXPECT_EQ(GuionSlurm(TExperimento{10, 42, 500, 200}, t),
            "#!/bin/bash\n"
            "# Experimento de Kavrel: 10 réplicas en 4 tareas. Cuando terminen todas:\n"
            "#   '/opt/kavrel/bin/kavrel-cli' experiment-merge '/scratch/exp1'\n"
            "#SBATCH --job-name=kavrel-experimento\n"
            "#SBATCH --array=0-3\n"
            "#SBATCH --cpus-per-task=2\n"
            "#SBATCH --output=/scratch/exp1/parte_%a.log\n"
            "set -eu\n"
            "exec '/opt/kavrel/bin/kavrel-cli' experiment '/home/ana/el modelo'\\''s.gps' --replications 10 "
            "--seed 42 --warmup 200 --start 500 --jobs 2 --confidence 0.99 \\\n"
            "  --slice \"$SLURM_ARRAY_TASK_ID/4\" --json '/scratch/exp1'/parte_\"$SLURM_ARRAY_TASK_ID\".json\n");
  // Without a count every task carries out the program's own run control.
  const std::string propio = GuionSlurm(TExperimento{10, 42, std::nullopt, 200}, t);
  // With no start the script has no --start option, so --warmup is followed directly by --jobs.
  EXPECT_NE(propio.find("--warmup 200 --jobs 2"), std::string::npos) << propio;
  TExperimento leido;
  double confianza = 0;
  std::vector<TReplica> replicas;
  std::string error;
  // A missing start must come back from JSON as absent, not as a number.
  ASSERT_TRUE(LeerExperimentoJson(ExperimentoJson(TExperimento{2, 1, std::nullopt}, 0.95, {}, {}), leido, confianza,
                                  replicas, error))
      << error;
  EXPECT_FALSE(leido.start.has_value());
}

}  // namespace
}  // namespace kavrel
