#include "simulator/frontend/report_json.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "simulator/frontend/report_fields.h"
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

// The keys of every object nested `nivel` deep in the array `clave` of a
// document, object by object, in the document's order (1: the array's own
// objects, 2: the objects in their arrays).
std::vector<std::vector<std::string>> Claves(const std::string& json, const std::string& clave, int nivel) {
  std::vector<std::vector<std::string>> objetos;
  size_t i = json.find("\"" + clave + "\": [");
  if (i == std::string::npos) return objetos;
  i = json.find('[', i);
  int profundidad = 0;  // 1 inside the array, 2 in one of its objects, ...
  for (; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {
      const size_t fin = json.find('"', i + 1);
      if (profundidad == 2 * nivel && json.compare(fin + 1, 1, ":") == 0)
        objetos.back().push_back(json.substr(i + 1, fin - i - 1));
      i = fin;
    } else if (c == '[' || c == '{') {
      ++profundidad;
      if (c == '{' && profundidad == 2 * nivel) objetos.emplace_back();
    } else if (c == ']' || c == '}') {
      if (--profundidad == 0) break;
    }
  }
  return objetos;
}

template <typename R>
std::vector<std::string> Nombres(std::span<const TCampo<R>> campos) {
  std::vector<std::string> n;
  for (const TCampo<R>& c : campos) n.push_back(c.nombre);
  return n;
}

// Every record of every kind shows its name key and then exactly its
// described fields, each once and in the described order; a table's classes
// show theirs.
TEST(ReportToJson, EveryRecordShowsItsDescribedFieldsInOrder) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize({
      "TQ       QTABLE   FILA,0,5,3",
      "ESPERA   TABLE    M1,0,10,3",
      "ALMACEN  STORAGE  2",
      "         GENERATE 1,,,3",
      "         QUEUE    FILA",
      "         SEIZE    CAJA",
      "         DEPART   FILA",
      "         RELEASE  CAJA",
      "         ENTER    ALMACEN",
      "         LEAVE    ALMACEN",
      "         SAVEVALUE CUENTA+,1",
      "         TABULATE ESPERA",
      "         LINK     CAD,FIFO",
  }));
  s.play(3);
  while (s.step()) {
  }
  TReport r;
  r.createReport(s);
  const std::string json = ReportToJson(r, "S_FIN", {});

  ParaCadaClaseDeRegistro([&](const auto& clase) {
    using R = typename std::decay_t<decltype(clase)>::Registro;
    std::vector<std::string> esperadas = Nombres(clase.campos);
    esperadas.insert(esperadas.begin(), clase.claveNombre);
    if constexpr (std::is_same_v<R, TrTable>) esperadas.push_back("Fields");
    const auto objetos = Claves(json, clase.lista, 1);
    ASSERT_EQ(objetos.size(), (r.*clase.registros)().size()) << clase.lista;
    ASSERT_FALSE(objetos.empty()) << clase.lista << " has no record to check";
    for (const auto& claves : objetos) EXPECT_EQ(claves, esperadas) << clase.lista;
  });
  const auto clases = Claves(json, "tables", 2);
  ASSERT_EQ(clases.size(), 3u);
  for (const auto& claves : clases)
    EXPECT_EQ(claves, Nombres(std::span<const TCampo<TrTableField>>(campos::kTableField)));
}

}  // namespace
}  // namespace kavrel
