#include "simulator/frontend/report_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/frontend/simulator.h"

namespace kavrel {
namespace {

// The text of the array `clave` of a document, up to its closing bracket
// (the arrays checked here hold no nested array after the member looked for).
std::string Arreglo(const std::string& json, const std::string& clave) {
  const size_t i = json.find("\"" + clave + "\": [");
  if (i == std::string::npos) return {};
  return json.substr(i, json.find(']', i) - i);
}

// Every record keeps its own field names, and every chain of transactions a
// record holds shows as its size: queue tables are named by QTABLE_NAME, and
// queue members, block match chains and user chain members are counted.
TEST(ReportToJson, QueueTablesAndEveryChainOfARecord) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize({
      "TQ       QTABLE   FILA,0,5,3",
      "         GENERATE 1,,,3",
      "         QUEUE    FILA",
      "         ASSEMBLE 5",  // each arrival is its own set: all three wait
      "         TERMINATE 1",
      "         GENERATE 2,,,1",
      "         LINK     CAD,FIFO",
  }));
  s.play(10);
  while (s.step()) {
  }
  ASSERT_EQ(s.getState(), S_FIN);
  TReport r;
  r.createReport(s);
  const std::string json = ReportToJson(r, "S_FIN", {});

  const std::string qtablas = Arreglo(json, "qtables");
  EXPECT_NE(qtablas.find("\"QTABLE_NAME\": \"TQ\""), std::string::npos) << qtablas;
  EXPECT_EQ(qtablas.find("\"TABLE_NAME\""), std::string::npos) << qtablas;
  EXPECT_NE(Arreglo(json, "queues").find("\"ONQUEUE\": 3"), std::string::npos) << json;
  EXPECT_NE(Arreglo(json, "userchains").find("\"TRANSACTIONS\": 1"), std::string::npos) << json;
  const std::string bloques = Arreglo(json, "blocks");
  const size_t ensamble = bloques.find("\"LOC\": 3");
  ASSERT_NE(ensamble, std::string::npos);
  EXPECT_NE(bloques.find("\"MATCH\": 3", ensamble), std::string::npos) << bloques;
  EXPECT_EQ(bloques.find("\"MATCH\": 3"), bloques.find("\"MATCH\": 3", ensamble));  // only that block's
}

}  // namespace
}  // namespace kavrel
