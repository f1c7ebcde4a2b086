// kavrel-tessaro: the external simulator of the remote control, serving one
// conversation on the local socket of service "Tessaro", topic
// "Tessaro2DDEServer". It runs the handed-over program on Kavrel's own
// compiler and engine through the simulator facade.
//
// Every command poke first sets the last message to "BUSY", so that an
// earlier reply is never read as the answer to a new command; "LAST_MESSAGE"
// publishes the last message into the item and a request reads the item. A
// run goes on in slices between requests, so PAUSE, PLAY and STOP reach it.
//
// For tests: --busy-polls N publishes "BUSY" N more times before each reply;
// --script FILE replaces replies by canned ones; --log FILE records every
// poke in order. Exit codes: 0 after a conversation, 2 for a usage or setup
// error or when nobody came within --idle seconds.
#include <CLI/CLI.hpp>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/ayuda.h"
#include "cli/corrida.h"
#include "cli/salida.h"
#include "common/texto_fuente.h"
#include "common/atomic_file.h"
#include "common/text_utils.h"
#include "simulator/frontend/socket_conversation.h"
#include "simulator/frontend/simulator.h"

namespace kavrel::cli {
namespace {

using std::chrono::milliseconds;

struct TOpciones {
  int busyPolls = 0;
  std::string script;
  std::string log;
  std::string reportDir;
  uint32_t semilla = 1;
  int idle = 60;
  int slice = 2000;  // engine steps between two looks at the conversation
};

// A canned reply: for the k-th time (0: every time) a command word arrives.
// "@drop" closes the conversation on receiving the command, "@silent" leaves
// the reply busy for good. "\r" and "\n" in the reply stand for CR and LF.
struct TRegla {
  std::string palabra;
  int vez = 0;
  std::string respuesta;
};

struct TScript {
  std::vector<TRegla> reglas;
  int cortarTras = 0;  // "drop-after K": close after the K-th poke (0: never)
};

std::string Desescapar(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'r' || s[i + 1] == 'n')) {
      r.push_back(s[++i] == 'r' ? '\r' : '\n');
    } else {
      r.push_back(s[i]);
    }
  }
  return r;
}

// Lines "WORD[#k] reply" and "drop-after K"; lines beginning with ";" and
// blank lines are skipped.
bool LeerScript(const std::string& archivo, TScript& script, std::string& error) {
  std::string texto;
  if (!LeerTextoFuente(archivo, texto, error)) return false;
  for (const std::string& linea : DividirLineas(texto)) {
    const std::string t = trim(linea);
    if (t.empty() || t[0] == ';') continue;
    const std::string cabeza = t.substr(0, t.find(' '));
    const std::string resto = t.find(' ') == std::string::npos ? "" : t.substr(t.find(' ') + 1);
    try {
      if (strLike(cabeza, "drop-after")) {
        script.cortarTras = std::stoi(resto);
        continue;
      }
      TRegla r;
      r.palabra = upperCase(cabeza.substr(0, cabeza.find('#')));
      if (cabeza.find('#') != std::string::npos) r.vez = std::stoi(cabeza.substr(cabeza.find('#') + 1));
      r.respuesta = Desescapar(resto);
      script.reglas.push_back(std::move(r));
    } catch (const std::exception&) {
      error = archivo + ": línea de guion no válida: " + t;
      return false;
    }
  }
  return true;
}

std::string Unir(const std::vector<std::string>& textos) {
  std::string r;
  for (const std::string& t : textos)
    for (const std::string& l : DividirLineas(t)) r += (r.empty() ? "" : "\r\n") + l;
  return r;
}

class TTessaro {
 public:
  TTessaro(const TOpciones& o, TScript script) : o_(o), script_(std::move(script)) {
    sim_.setSemilla(o.semilla);
    if (!o.log.empty()) log_.open(o.log, std::ios::trunc);
  }
  bool logAbierto() const { return o_.log.empty() || log_.good(); }

  // Serves one conversation until it ends.
  void Atender(int fd) {
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      const int r = ::poll(&p, 1, corriendo_ ? 0 : o_.idle * 1000);
      if (r < 0 && errno == EINTR) continue;
      if (r == 0 && !corriendo_) return;  // nobody spoke for too long
      if (corriendo_) Tramo();
      if (r <= 0) continue;
      std::string trama;
      if (ReceiveFrame(fd, trama, milliseconds(5000)) != TFrameResult::Ok || trama.empty()) return;
      if (trama[0] == 'R') {
        if (SendFrame(fd, "+" + item_, milliseconds(5000)) != TFrameResult::Ok) return;
        continue;
      }
      const size_t nul = trama.find('\0');
      if (trama[0] != 'P' || nul == std::string::npos) {
        SendFrame(fd, "-petición desconocida", milliseconds(5000));
        return;
      }
      Poke(trama.substr(nul + 1));
      if (cortar_) return;
      if (SendFrame(fd, "+", milliseconds(5000)) != TFrameResult::Ok || salir_) return;
    }
  }

 private:
  void Responder(const std::string& texto) {
    ultimo_ = texto;
    ocupado_ = o_.busyPolls;
  }

  void Poke(const std::string& texto) {
    if (log_.is_open()) log_ << texto << '\n' << std::flush;
    ++mensajes_;
    if (script_.cortarTras > 0 && mensajes_ >= script_.cortarTras) {
      cortar_ = true;
      return;
    }
    const std::string palabra = upperCase(texto.substr(0, texto.find(' ')));
    const std::string arg = texto.find(' ') == std::string::npos ? "" : trim(texto.substr(texto.find(' ') + 1));
    if (palabra == "LAST_MESSAGE") {
      if (silencio_ || (ocupado_ > 0 && ocupado_-- > 0)) item_ = "BUSY";
      else item_ = ultimo_;
      return;
    }
    ultimo_ = "BUSY";
    ocupado_ = 0;
    silencio_ = false;
    const int vez = ++veces_[palabra];
    for (const TRegla& r : script_.reglas) {
      if (r.palabra != palabra || (r.vez != 0 && r.vez != vez)) continue;
      if (r.respuesta == "@drop") cortar_ = true;
      else if (r.respuesta == "@silent") silencio_ = true;
      else Responder(r.respuesta);
      if (palabra == "START") corriendo_ = false;
      if (palabra != "OPEN" && palabra != "QUIT") return;
    }
    Ejecutar(palabra, arg);
  }

  void Ejecutar(const std::string& palabra, const std::string& arg) {
    if (palabra == "OPEN") Abrir(arg);
    else if (palabra == "COMPILE") Compilar();
    else if (palabra == "START") Iniciar(arg);
    else if (palabra == "PAUSE") {
      corriendo_ = false;
      Responder("PAUSED");
    } else if (palabra == "PLAY") {
      corriendo_ = sim_.canStep();
      if (!corriendo_) Responder("ERROR E no hay una simulación en pausa");
    }
    else if (palabra == "STOP") Detener();
    else if (palabra == "RESET") {
      if (sim_.canReset()) sim_.reset();
      Responder("END RESET");
    } else if (palabra == "CLEAR") {
      if (sim_.canClear()) sim_.clear();
      Responder("END CLEAR");
    } else if (palabra == "REPORT") Reporte();
    else if (palabra == "SHOW") Responder("SHOWN");
    else if (palabra == "QUIT") salir_ = true;
    else Responder("ERROR X comando desconocido: " + palabra);
  }

  // The handed-over lines begin with their number and one blank.
  void Abrir(const std::string& ruta) {
    std::string texto, error;
    programa_.clear();
    sim_.refresh();
    corriendo_ = false;
    archivo_ = ruta;
    if (!LeerTextoFuente(ruta, texto, error)) {
      Responder("ERROR F " + error);
      return;
    }
    for (std::string linea : DividirLineas(texto)) {
      size_t d = 0;
      while (d < linea.size() && linea[d] >= '0' && linea[d] <= '9') ++d;
      if (d > 0 && d < linea.size() && linea[d] == ' ') linea.erase(0, d + 1);
      else if (d > 0 && d == linea.size()) linea.clear();
      programa_.push_back(std::move(linea));
    }
    Responder("OPENED");
  }

  // Answers whether the program is loaded; otherwise the reply is set.
  bool Compilar() {
    sim_.refresh();
    corriendo_ = false;
    if (!sim_.inicialize(programa_)) {
      const bool deCompilacion = sim_.hasCompileErrors();
      Responder((deCompilacion ? "ERROR C " : "ERROR E ") + Unir(sim_.getErrorMsgs()));
      return false;
    }
    Responder(sim_.hasWarnings() ? "WARNINGS " + Unir(sim_.getWarings()) : "COMPILED");
    return true;
  }

  void Iniciar(const std::string& arg) {
    int32_t n = 0;
    try {
      n = std::stoi(arg);
    } catch (const std::exception&) {
      n = 0;
    }
    if (n < 1) {
      Responder("ERROR E START no válido: " + arg);
      return;
    }
    if (sim_.getState() == S_NEW || sim_.getState() == S_ERR || sim_.getState() == S_ERR_EXE) {
      if (!Compilar()) return;
      ultimo_ = "BUSY";
      ocupado_ = 0;
    }
    if (!sim_.canPlay()) {
      Responder("ERROR E no se puede iniciar la simulación en este estado");
      return;
    }
    sim_.play(n);
    if (sim_.getState() != S_SIM) {
      Responder("ERROR E " + Unir(sim_.getErrorMsgs()));
      return;
    }
    corriendo_ = true;
  }

  // One slice of the run in the engine's own loop; the run's end answers.
  void Tramo() {
    if (sim_.run(o_.slice)) return;
    corriendo_ = false;
    if (sim_.getState() == S_FIN) {
      Responder(sim_.getSTART() <= 0 ? "END OK" : "END NO_TRANSACTIONS");
    } else {
      Responder("ERROR E " + Unir(LineasDeError(sim_)));
    }
  }

  void Detener() {
    corriendo_ = false;
    if (sim_.canStop() && !sim_.stop()) Responder("ERROR E " + Unir(sim_.getErrorMsgs()));
    else Responder("END STOP");
  }

  // The report goes to --report-dir, or beside the handed-over file.
  void Reporte() {
    std::vector<std::string> lineas;
    sim_.getStrReport(lineas);
    std::string texto;
    for (const std::string& l : lineas) texto += l + "\n";
    const std::filesystem::path dir =
        o_.reportDir.empty() ? std::filesystem::path(archivo_).parent_path() : std::filesystem::path(o_.reportDir);
    const std::string ruta = (dir / "Reporte.txt").string();
    // Only a regular file (or a new one): a FIFO would hold the reply until
    // someone read it, and the client gives up before.
    std::error_code ec;
    const std::filesystem::file_status estado = std::filesystem::status(ruta, ec);
    if (std::filesystem::exists(estado) && !std::filesystem::is_regular_file(estado)) {
      Responder("ERROR F no se puede escribir \"" + ruta + "\": no es un archivo regular");
      return;
    }
    std::string error = SalidaQueEsEntrada(ruta, {archivo_, o_.script});
    if (error.empty() && EscribirArchivoAtomico(ruta, texto, error)) Responder("REPORT " + ruta);
    else Responder("ERROR F " + error);
  }

  const TOpciones& o_;
  TScript script_;
  std::ofstream log_;
  TSimulator sim_;
  std::vector<std::string> programa_;
  std::string archivo_;
  std::string item_;
  std::string ultimo_;
  std::map<std::string, int> veces_;
  int ocupado_ = 0;
  int mensajes_ = 0;
  bool corriendo_ = false;
  bool silencio_ = false;
  bool cortar_ = false;
  bool salir_ = false;
};

// The socket file of the listener, removed when a signal ends the server
// (async-signal-safe: a fixed buffer and unlink).
char socketAlTerminar[256] = {};

extern "C" void QuitarSocketYTerminar(int senal) {
  if (socketAlTerminar[0]) ::unlink(socketAlTerminar);
  TerminarPorSenal(senal);
}

void QuitarSocketAlTerminar(const std::string& ruta) {
  if (ruta.size() >= sizeof socketAlTerminar) return;
  std::memcpy(socketAlTerminar, ruta.c_str(), ruta.size() + 1);
  for (int senal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction anterior {};
    if (sigaction(senal, nullptr, &anterior) != 0 || anterior.sa_handler == SIG_IGN) continue;
    struct sigaction accion {};
    accion.sa_handler = &QuitarSocketYTerminar;
    sigemptyset(&accion.sa_mask);
    sigaction(senal, &accion, nullptr);
  }
}

int Principal(int argc, char** argv) {
  CLI::App app{"Simulador externo de Kavrel, servido en un socket local", "kavrel-tessaro"};
  TOpciones o;
  app.add_option("--busy-polls", o.busyPolls, "Responde BUSY esta cantidad de veces más antes de cada respuesta")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--script", o.script, "Respuestas preparadas: líneas \"PALABRA[#k] respuesta\", \"@drop\", "
                                       "\"@silent\", \"drop-after K\"");
  app.add_option("--log", o.log, "Registra cada orden recibida, en orden");
  app.add_option("--report-dir", o.reportDir, "Carpeta del reporte que escribe REPORT (por defecto, la del programa)");
  app.add_option("--seed", o.semilla, "Semilla del generador de números aleatorios (por defecto 1)");
  app.add_option("--idle", o.idle, "Segundos de espera de una conversación o de un pedido (por defecto 60)")
      ->check(CLI::PositiveNumber);
  AyudaEnEspanol(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int rc = app.exit(e);
    return rc == 0 ? 0 : 2;
  }
  if (!SalidasDistintasDeEntradas({o.log}, {o.script}, "kavrel-tessaro")) return 2;
  TScript script;
  std::string error;
  if (!o.script.empty() && !LeerScript(o.script, script, error)) {
    Imprimir(stderr, "kavrel-tessaro: {}\n", error);
    return 2;
  }
  TTessaro tessaro(o, std::move(script));
  if (!tessaro.logAbierto()) {
    Imprimir(stderr, "kavrel-tessaro: no se puede escribir \"{}\"\n", o.log);
    return 2;
  }
  TSocketListener escucha;
  if (!escucha.Listen(kTessaroService, kTessaroTopic, error)) {
    Imprimir(stderr, "kavrel-tessaro: {}\n", error);
    return 2;
  }
  QuitarSocketAlTerminar(escucha.getPath());
  const int fd = escucha.Accept(milliseconds(o.idle * 1000));
  if (fd < 0) {
    Imprimir(stderr, "kavrel-tessaro: nadie inició una conversación en {} segundos\n", o.idle);
    return 2;
  }
  tessaro.Atender(fd);
  ::close(fd);
  return 0;
}

}  // namespace
}  // namespace kavrel::cli

int main(int argc, char** argv) {
  try {
    return kavrel::cli::Principal(argc, argv);
  } catch (const std::exception& e) {
    kavrel::cli::Imprimir(stderr, "kavrel-tessaro: error inesperado: {}\n", e.what());
    return 2;
  }
}
