// Sanity checks against queueing theory on moderate runs (fixed seed).
#include <gtest/gtest.h>

#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/simulacion.h"
#include "simulator/engine/simulacion_test_peer.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {
namespace {

// The classic 24-point exponential table with mean 1 (inverse distribution of
// an RN draw).
const char* kExponencial =
    "1,FUNCTION,1,SNA_RN 1,C24,0,0/.1,.104/.2,.222/.3,.355/.4,.509/.5,.69/.6,.915/.7,1.2/.75,1.38/.8,1.6/"
    ".84,1.83/.88,2.12/.9,2.3/.92,2.52/.94,2.81/.95,2.99/.96,3.2/.97,3.5/.98,3.9/.99,4.6/.995,5.3/.998,6.2/"
    ".999,7/.9998,8";

struct Resultado {
  double utilizacion;   // FR / 1000
  double colaMedia;     // QA is truncated: use the integral
  double esperaMedia;   // QT
};

Resultado Correr(const std::string& servicio, int32_t clientes) {
  test::ProgramaCompilado p;
  p.sentencias = {kExponencial};
  p.bloques = {"2,1,GENERATE,,1000,SNA_FN 1", "3,2,QUEUE,,1", "4,3,SEIZE,,1", "5,4,DEPART,,1",
               "6,5,ADVANCE,," + servicio, "7,6,RELEASE,,1", "8,7,TERMINATE,,1"};
  bool ok = false;
  auto sim = test::Cargar({}, p, &ok);
  EXPECT_TRUE(ok);
  test::Correr(*sim, clientes);
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  const TEntidadQueue* q = test::Peer(*sim).GetQueue(1);
  const double integral = q->contenido_promedio + static_cast<double>(sim->getC1() - q->inicio) * q->contenido_actual;
  return {test::Peer(*sim).GetValorSNA(SNA_FR, 1, 0, 0, 1) / 1000.0, integral / sim->getC1(),
          test::Peer(*sim).GetValorSNA(SNA_QT, 1, 0, 0, 1)};
}

TEST(TeoriaDeColas, MM1) {
  // lambda = 1/1000, mu = 1/500: rho 0.5, Lq = rho^2/(1-rho) = 0.5, Wq = 500.
  const Resultado r = Correr("500,SNA_FN 1", 20000);
  EXPECT_NEAR(r.utilizacion, 0.5, 0.02);
  EXPECT_NEAR(r.colaMedia, 0.5, 0.08);
  EXPECT_NEAR(r.esperaMedia, 500, 80);
}

TEST(TeoriaDeColas, MD1) {
  // Constant service 500: Lq = rho^2/(2(1-rho)) = 0.25, Wq = 250.
  const Resultado r = Correr("500", 20000);
  EXPECT_NEAR(r.utilizacion, 0.5, 0.02);
  EXPECT_NEAR(r.colaMedia, 0.25, 0.04);
  EXPECT_NEAR(r.esperaMedia, 250, 40);
}

}  // namespace
}  // namespace kavrel
