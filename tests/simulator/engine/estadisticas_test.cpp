// Facility statistics: the SNAs, the report and the records read one
// computation, and a utilization stays within [0, 1].
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"
#include "simulator/engine/simulacion_test_peer.h"

namespace kavrel {
namespace {

// MAQ is unavailable 0-50, available from 50, seized at 95 and still owned
// when the run ends at 100: busy 5 of 50 available time units, two entries
// (FAVAIL counts one). Subtracting the start of the open busy period from the
// available time once gave a negative utilization here.
TEST(EstadisticaFacility, OwnedAfterAnUnavailablePeriod) {
  auto sim = test::CorrerFuente(
      "         GENERATE ,,0,1\n"
      "         FUNAVAIL MAQ\n"
      "         ADVANCE  50\n"
      "         FAVAIL   MAQ\n"
      "         TERMINATE\n"
      "         GENERATE ,,95,1\n"
      "         SEIZE    MAQ\n"
      "         ADVANCE  100\n"
      "         RELEASE  MAQ\n"
      "         TERMINATE\n"
      "         GENERATE ,,100,1\n"
      "         SAVEVALUE RATIO,FR$MAQ\n"
      "         SAVEVALUE MEDIO,FT$MAQ\n"
      "         TERMINATE 1\n"
      "         START 1\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  ASSERT_EQ(sim->getC1(), 100);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(-1), 50);  // FR: busy over the whole clock, per mille
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(-2), 2);   // FT: busy per entry, truncated

  const TLecturaSimulacion lectura(*sim);
  std::vector<std::string> reporte;
  lectura.getFacilities(reporte);
  ASSERT_EQ(reporte.size(), 3u);
  EXPECT_EQ(reporte[2], "  MAQ               2   0.100    2.500       1         2    0     0     0     0");

  const std::vector<TrFacility> r = lectura.getRegFacilities();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_DOUBLE_EQ(r[0].UTIL, 0.1);
  EXPECT_DOUBLE_EQ(r[0].AVE_TIME, 2.5);
}

}  // namespace
}  // namespace kavrel
