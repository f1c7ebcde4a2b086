/*
 * Starts the workspace and builds, over its system-class factory, the model-file factory and the
 * model facade, then reads or saves a model file, turning failures into printed messages and exit
 * codes. AbrirModelo must succeed before GuardarModelo, which dereferences both the factory and
 * the model.
 */
#include "cli/modelo_abierto.h"

#include "cli/salida.h"
#include "common/error.h"
#include "common/message_catalogue.h"
#include "workspace/data_files.h"

namespace kavrel::cli {

ModeloAbierto::ModeloAbierto() : ws(TDataFiles::standard()) {}

int AbrirModelo(ModeloAbierto& m, const std::string& archivo, const std::string& orden) {
  if (!m.ws.startUp()) {
    Imprimir(stderr, "{}: {}\n", orden, m.ws.errorText());
    return 2;
  }
  // Built only after a successful start-up; an empty archivo still leaves both ready, with no
  // model read.
  m.factory = std::make_unique<TSystemModelFactory>(m.ws.scFactory());
  m.model = std::make_unique<TgpssModel>(m.ws.env(), m.ws.scFactory());
  if (archivo.empty()) return 0;
  const int answer = m.model->load(archivo, *m.factory);
  for (const std::string& aviso : m.factory->getClassMessages()) Imprimir(stderr, "{}\n", aviso);
  if (answer >= kModelMissingClasses) {
    Imprimir(stderr, "{}\n", m.factory->getLastError());
    return 2;
  }
  if (answer == kModelAdapted) Imprimir(stderr, "{}\n", getMSG("OPEN_MODEL_LOAD_ADAPTED"));
  return 0;
}

int GuardarModelo(ModeloAbierto& m, const std::string& archivo, const std::string& orden) {
  try {
    m.model->save(archivo, *m.factory);
  } catch (const Error& e) {
    Imprimir(stderr, "{}: {}\n", orden, e.what());
    return 2;
  }
  return 0;
}

}  // namespace kavrel::cli
