// kavrel-cli experiment: a program or model run as N independent
// replications on every core (or as a Slurm job array), each figure of the
// report summarized with its confidence interval; kavrel-cli
// experiment-merge: the summary of the replications a job array wrote.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "cli/commands.h"
#include "cli/corrida.h"
#include "simulator/experiment/experiment.h"
#include "cli/model_command.h"
#include "cli/salida.h"
#include "common/texto_fuente.h"
#include "common/atomic_file.h"
#include "gpssModel/model_program.h"
#include "common/text_utils.h"
#include "simulator/frontend/simulator.h"

// The POSIX process environment, handed to posix_spawnp so that sbatch inherits this process's
// environment.
extern char** environ;

namespace kavrel::cli {

namespace {

namespace fs = std::filesystem;

// Filled by CLI11 while `experiment` is parsed. The returned action holds it through a shared_ptr,
// so the fields outlive addExperimentCommand.
struct ExperimentOptions {
  std::string archivo;
  int64_t replicaciones = 0;
  // Empty when --start is absent: a .gps program then keeps its own START statements, while a
  // model is refused by ProgramaAEjecutar.
  std::optional<int32_t> start;
  int32_t calentamiento = 0;
  uint32_t semilla = 1;
  // Empty means the machine's core count for a local run and one replication at a time per Slurm
  // task.
  std::optional<int> hilos;
  double confianza = 0.95;
  std::string json, csv;
  std::string slurm;
  // 0 means the default of min(replications, 16) Slurm tasks.
  int64_t tareas = 0;
  bool submit = false;
  // Text of the hidden --slice option, "i/k"; empty runs the whole experiment as part 0 of 1.
  std::string slice;
  int64_t memoria = 0;
};

struct MergeOptions {
  std::string carpeta;
  // Empty keeps the level recorded in the merged parts.
  std::optional<double> confianza;
  std::string json, csv;
};

// Both commands end alike: the summary on standard output, then the files.
// Exit 3 when a replication did not end normally.
int Informar(const TExperimento& e, double confianza, const std::vector<TReplica>& replicas, const std::string& json,
             const std::string& csv) {
  // The summary is computed once and shared by the text and the JSON, so both show the same
  // intervals.
  const std::vector<TFilaResumen> resumen = Resumir(replicas, confianza);
  for (const std::string& l : TextoResumen(e, confianza, replicas, resumen)) Imprimir(stdout, "{}\n", l);
  // Flushed before the overlap warnings go to standard error, so on a shared terminal the summary
  // comes first.
  SalidaCompleta(stdout);
  for (const std::string& l : AvisosDeSolape(e, replicas)) Imprimir(stderr, "{}\n", l);
  std::string error;
  // The files are written after the summary has been printed, so a failed write still gives exit
  // 2. The CSV is not attempted when the JSON failed.
  if (!json.empty() && !EscribirArchivoAtomico(json, ExperimentoJson(e, confianza, replicas, resumen), error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  if (!csv.empty() && !EscribirArchivoAtomico(csv, ReplicasCsv(replicas), error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  // all_of is true on an empty list, so no replications give 0; exit 3 only when some replication
  // did not end normally.
  return std::all_of(replicas.begin(), replicas.end(), [](const TReplica& r) { return r.Terminada(); }) ? 0 : 3;
}

// Checked before any replication runs, so an unusable --json or --csv destination fails at once
// rather than after the whole experiment. Empty names mean "not asked for" and are skipped, and
// the first failure stops the check.
bool ComprobarSalidas(const std::string& json, const std::string& csv) {
  std::string error;
  for (const std::string* f : {&json, &csv}) {
    if (!f->empty() && !ComprobarDestino(*f, error)) {
      Imprimir(stderr, "kavrel-cli: {}\n", error);
      return false;
    }
  }
  return true;
}

// A progress line on standard error once an experiment has run for two
// seconds, renewed at most once a second: rewritten in place on a terminal,
// one line each time elsewhere.
class TAvance {
 public:
  // isatty returns 1 only for a terminal; that choice decides between rewriting one line with "\r"
  // and printing a new line each time.
  explicit TAvance(int64_t total) : total_(total), terminal_(::isatty(STDERR_FILENO) == 1) {}
  // On a terminal the last progress line has no newline, so the destructor ends it; Experiment
  // closes its TAvance's block before the summary for this reason.
  ~TAvance() {
    if (escrito_ && terminal_) Imprimir(stderr, "\n");
  }
  void operator()(int64_t hechas) {
    const auto ahora = Reloj::now();
    // Nothing is printed in the first two seconds, so a short experiment leaves standard error
    // untouched.
    if (ahora - inicio_ < std::chrono::seconds(2)) return;
    // The one-second throttle is waived when hechas reaches total_. Once past two seconds, the
    // final line therefore always shows the full count, e.g. "10 de 10", even 0.3 s after the
    // previous line.
    if (escrito_ && ahora - ultimo_ < std::chrono::seconds(1) && hechas < total_) return;
    ultimo_ = ahora;
    escrito_ = true;
    Imprimir(stderr, "{}Réplicas terminadas: {} de {}{}", terminal_ ? "\r" : "", hechas, total_, terminal_ ? "" : "\n");
  }

 private:
  using Reloj = std::chrono::steady_clock;
  int64_t total_;
  bool terminal_;
  bool escrito_ = false;
  // ultimo_ starts at the clock's epoch, but while escrito_ is false the throttle test ignores it.
  Reloj::time_point inicio_ = Reloj::now(), ultimo_{};
};

// The largest part file merge reads: a replication's figures take a few
// hundred bytes each.
constexpr std::size_t kMaxBytesParte = std::size_t{256} << 20;

// A part file's text. Only a regular file (links followed) up to the size
// limit: the type is checked before opening, so that a FIFO cannot block the
// merge and a device cannot fill the memory.
bool LeerParteDeExperimento(const std::string& ruta, std::string& texto, std::string& error) {
  // stat follows symbolic links, so a link to a regular file passes and a link to a FIFO or device
  // is refused by the S_ISREG test.
  struct stat st {};
  if (::stat(ruta.c_str(), &st) != 0) {
    // Only ENOENT and EACCES get their own text; every other errno reads "no se pudo abrir".
    error = errno == ENOENT ? "no existe" : errno == EACCES ? "permiso denegado" : "no se pudo abrir";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "no es un archivo regular";
    return false;
  }
  if (!LeerArchivo(ruta, texto, error, kMaxBytesParte)) return false;
  // The text actually read is tested against the limit as well, so a part over 256 MiB is refused
  // here.
  if (texto.size() > kMaxBytesParte) {
    error = fmt::format("supera el tamaño máximo de una parte ({} MiB)", kMaxBytesParte >> 20);
    return false;
  }
  return true;
}

// "i/k" with 0 <= i < k.
bool LeerParte(const std::string& texto, int64_t& i, int64_t& k) {
  std::istringstream in(texto);
  char barra = 0;
  std::string resto;
  // Whitespace around the numbers is skipped, so " 3 / 8 " gives i=3, k=8. "8/8", "-1/4" and "1/0"
  // fail the range tests, and "1/4x" fails because the final read finds "x" left over.
  return (in >> i >> barra) && barra == '/' && (in >> k) && !(in >> resto) && k >= 1 && i >= 0 && i < k;
}

// Runs `sbatch --parsable guion`; its output (the job's number) passes through.
int Enviar(const std::string& guion) {
  // args must stay alive until the spawn: argv points into their buffers and ends with the null
  // pointer that posix_spawnp requires.
  std::vector<std::string> args = {"sbatch", "--parsable", guion};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Standard output is flushed first because the child writes the job number to the same stream;
  // lines still buffered here could otherwise appear after it.
  SalidaCompleta(stdout);
  pid_t pid = 0;
  // posix_spawnp searches PATH for sbatch and returns the error number instead of setting errno,
  // hence strerror(rc).
  if (const int rc = ::posix_spawnp(&pid, "sbatch", nullptr, nullptr, argv.data(), environ); rc != 0) {
    Imprimir(stderr, "kavrel-cli: no se pudo ejecutar sbatch: {}\n", std::strerror(rc));
    return 2;
  }
  int estado = 0;
  // waitpid is retried when a signal interrupts it, so EINTR never loses the child's status.
  while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  // A sbatch killed by a signal and one that exits non-zero are both treated as a refused job,
  // exit 2.
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
    Imprimir(stderr, "kavrel-cli: sbatch no aceptó el trabajo\n");
    return 2;
  }
  return 0;
}

int EscribirSlurm(const ExperimentOptions& o, const TExperimento& e) {
  // The folder name goes into the generated script, so these characters are refused before
  // anything is created.
  if (o.slurm.find_first_of(" \t\r\n\"'%\\") != std::string::npos) {
    Imprimir(stderr, "kavrel-cli: la carpeta de --slurm no puede contener blancos, comillas, % ni \\\n");
    return 2;
  }
  std::error_code ec;
  fs::create_directories(o.slurm, ec);
  // Absolute paths make the tasks independent of the directory sbatch is started from.
  const fs::path carpeta = fs::absolute(o.slurm, ec);
  TTrabajoSlurm t;
  // /proc/self/exe is the Linux link to the running executable, so the tasks run this same
  // kavrel-cli.
  t.cli = fs::read_symlink("/proc/self/exe", ec).string();
  t.archivo = fs::absolute(o.archivo, ec).string();
  t.carpeta = carpeta.lexically_normal().string();
  // lexically_normal keeps the trailing slash of "out/", which is dropped so that the script and
  // the printed merge command name "/…/out"; the root "/" is kept as is.
  if (!t.carpeta.empty() && t.carpeta.size() > 1 && t.carpeta.back() == '/') t.carpeta.pop_back();
  // With 100 replications and no --tasks the array has 16 tasks; with 5 replications it has 5, so
  // no task is left without work.
  t.tareas = o.tareas > 0 ? o.tareas : std::min<int64_t>(e.replicaciones, 16);
  t.hilos = o.hilos.value_or(1);
  t.confianza = o.confianza;
  const std::string guion = (carpeta / "experimento.sbatch").string();
  // The script must not overwrite the input, e.g. FILE named experimento.sbatch inside the --slurm
  // folder.
  if (!SalidasDistintasDeEntradas({guion}, {o.archivo})) return 2;
  std::string error;
  if (!EscribirArchivoAtomico(guion, GuionSlurm(e, t), error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  Imprimir(stderr, "Trabajo escrito en {}; al terminar: kavrel-cli experiment-merge {}\n", guion, t.carpeta);
  // With --submit the exit code is sbatch's outcome; otherwise the script is only written.
  return o.submit ? Enviar(guion) : 0;
}

int Experiment(const ExperimentOptions& o) {
  // Written as a negated range so that a NaN confidence is refused as well.
  if (!(o.confianza > 0 && o.confianza < 1)) {
    Imprimir(stderr, "kavrel-cli: la confianza debe estar entre 0 y 1 (por ejemplo 0.95)\n");
    return 2;
  }
  int64_t parte = 0, partes = 1;
  if (!o.slice.empty() && !LeerParte(o.slice, parte, partes)) {
    Imprimir(stderr, "kavrel-cli: --slice espera i/k con 0 <= i < k\n");
    return 2;
  }
  // Done before compiling or running anything: the destinations must be writable, and neither may
  // name the input file.
  if (!ComprobarSalidas(o.json, o.csv) || !SalidasDistintasDeEntradas({o.json, o.csv}, {o.archivo})) return 2;

  // The program: a model's is generated once, for every replication.
  std::unique_ptr<TModeloDeArchivo> modelo;
  // The model object lives until the end, because replication errors are later mapped back to its
  // modules.
  if (EsArchivoDeModelo(o.archivo)) modelo = std::make_unique<TModeloDeArchivo>();
  std::vector<std::string> programa;
  if (const int rc = ProgramaAEjecutar(o.archivo, o.start, modelo.get(), programa)) return rc;
  // For a model, a compile error line is marked on its module and gets the module's path appended;
  // any other line passes unchanged.
  auto conRuta = [&](const std::string& l) { return modelo ? modelo->MarcarErrorDeCompilacion(l) : l; };

  // Compiled once here, so that compile errors and warnings are told once;
  // every replication then compiles its own copy.
  TExperimento e;
  e.replicaciones = o.replicaciones;
  e.semilla = o.semilla;
  e.calentamiento = o.calentamiento;
  e.programa = HuellaDePrograma(programa);
  e.memoria = o.memoria;
  {
    TSimulator prueba;
    // Warnings are printed whether or not loading succeeds; this trial simulator is discarded when
    // the block ends.
    const bool cargado = prueba.inicialize(programa);
    for (const std::string& t : prueba.getWarings())
      for (const std::string& l : DividirLineas(t)) Imprimir(stderr, "{}\n", l);
    if (!cargado) {
      for (const std::string& t : prueba.getErrorMsgs())
        for (const std::string& l : DividirLineas(t)) Imprimir(stderr, "{}\n", conRuta(l));
      // A load that fails without compile errors counts as a run-time error, 3.
      return prueba.hasCompileErrors() ? 1 : 3;
    }
    e.start = o.start;
  }
  // With --slurm nothing runs locally: the trial compile above is all, and the written script
  // stands in for the run.
  if (!o.slurm.empty()) return EscribirSlurm(o, e);

  // Corte splits the replications into `partes` consecutive ranges; this part runs the half-open
  // range [desde, hasta), keeping the replication indices of the whole experiment.
  const int64_t desde = Corte(e.replicaciones, partes, parte), hasta = Corte(e.replicaciones, partes, parte + 1);
  // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
  // thread.
  const int hilos = o.hilos.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  std::vector<TReplica> replicas;
  {
    TAvance avance(hasta - desde);
    // std::ref passes the progress object by reference, so its timing state persists across the
    // calls instead of living in a copy.
    replicas = CorrerReplicas(programa, e, desde, hasta, hilos, std::ref(avance));
  }
  if (modelo) {
    // Every error line names the module that wrote the failing line.
    for (TReplica& r : replicas) {
      // A negative linea means no failing line is known. Otherwise the path of the module that
      // wrote that line is appended, and lines with no such path go through conRuta.
      const std::string ruta = r.linea >= 0 ? modelo->programa().pathOfLine(r.linea) : std::string();
      for (std::string& l : r.errores) l = ruta.empty() ? conRuta(l) : l + " [" + ruta + "]";
    }
  }
  return Informar(e, o.confianza, replicas, o.json, o.csv);
}

int Merge(const MergeOptions& o) {
  // The confidence is checked only when given; otherwise the level stored in the parts is used.
  if (o.confianza && !(*o.confianza > 0 && *o.confianza < 1)) {
    Imprimir(stderr, "kavrel-cli: la confianza debe estar entre 0 y 1 (por ejemplo 0.95)\n");
    return 2;
  }
  if (!ComprobarSalidas(o.json, o.csv)) return 2;
  std::error_code ec;
  std::vector<fs::path> rutas;
  // increment(ec) is used instead of ++, so an error partway through the listing ends the loop and
  // is reported below without throwing.
  for (fs::directory_iterator it(o.carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    // rfind(…, 0) == 0 is a prefix test: only parte_*.json files are taken.
    if (n.rfind("parte_", 0) == 0 && it->path().extension() == ".json") rutas.push_back(it->path());
  }
  if (ec) {
    Imprimir(stderr, "kavrel-cli: no se puede leer la carpeta \"{}\": {}\n", o.carpeta, ec.message());
    return 2;
  }
  // Sorted so that the merge order does not depend on the order the directory lists its entries.
  std::sort(rutas.begin(), rutas.end());
  // Checked against every part file, so --json or --csv cannot overwrite a part that is about to
  // be read.
  if (!SalidasDistintasDeEntradas({o.json, o.csv}, std::vector<std::string>(rutas.begin(), rutas.end()))) return 2;
  std::vector<std::pair<std::string, std::string>> archivos;
  for (const fs::path& p : rutas) {
    std::string texto, error;
    if (!LeerParteDeExperimento(p.string(), texto, error)) {
      Imprimir(stderr, "kavrel-cli: no se puede leer \"{}\": {}\n", p.string(), error);
      return 2;
    }
    archivos.emplace_back(p.string(), std::move(texto));
  }
  TExperimento e;
  double confianza = 0;
  std::vector<TReplica> replicas;
  std::string error;
  // The empty-folder error is set first, so UnirReplicas is never called with no parts.
  if (archivos.empty()) error = "no hay archivos parte_*.json en \"" + o.carpeta + "\"";
  if (!error.empty() || !UnirReplicas(archivos, e, confianza, replicas, error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  // --confidence, when given, replaces the level UnirReplicas read from the parts.
  return Informar(e, o.confianza.value_or(confianza), replicas, o.json, o.csv);
}

}  // namespace

std::pair<CLI::App*, Action> addExperimentCommand(CLI::App& app) {
  auto* sub = app.add_subcommand(
      "experiment", "Ejecuta un programa o modelo en réplicas independientes y resume cada cifra con su intervalo de confianza");
  auto o = std::make_shared<ExperimentOptions>();
  sub->add_option("FILE", o->archivo, "Programa GPSS (.gps) o modelo (.gmdl)")->required();
  sub->add_option("--replications", o->replicaciones, "Cantidad de réplicas")
      ->required()
      ->check(CLI::Range(int64_t{1}, int64_t{1} << 32));
  sub->add_option("--start", o->start,
                  "Cuenta de terminaciones de un único START que reemplaza los START, RESET, CLEAR y RMULT del "
                  "programa (obligatoria para un modelo)")
      ->check(CLI::NonNegativeNumber);
  sub->add_option("--seed", o->semilla,
                  "Semilla del generador (por defecto 1; RMULT la reemplaza); la réplica i empieza "
                  "i·2654435769 (2^32 entre la razón áurea) números después, módulo 2^32");
  AgregarCalentamiento(*sub, o->calentamiento);
  sub->add_option("--jobs", o->hilos, "Réplicas simultáneas (por defecto, los núcleos de la máquina)")
      ->check(CLI::Range(1, 4096));
  sub->add_option("--confidence", o->confianza, "Nivel de los intervalos de confianza (por defecto 0.95)");
  addMaxMemoryOption(*sub, o->memoria, "réplica");
  sub->add_option("--json", o->json, "Escribe el resumen y las cifras de cada réplica en JSON");
  sub->add_option("--csv", o->csv, "Escribe las cifras de cada réplica en CSV");
  sub->add_option("--slurm", o->slurm,
                  "Escribe en esta carpeta un arreglo de trabajos de Slurm que reparte las réplicas, en lugar de "
                  "ejecutarlas");
  sub->add_option("--tasks", o->tareas, "Tareas del arreglo de Slurm (por defecto, hasta 16)")
      ->check(CLI::Range(int64_t{1}, int64_t{1} << 20));
  sub->add_flag("--submit", o->submit, "Envía el arreglo de Slurm con sbatch");
  // A task of the job array: its share of the replications, with the seeds of
  // the whole experiment.
  sub->add_option("--slice", o->slice)->group("");
  // The action copies the shared_ptr, keeping the options alive after this function returns.
  return {sub, [o]() { return Experiment(*o); }};
}

std::pair<CLI::App*, Action> addExperimentMergeCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("experiment-merge",
                                 "Une las réplicas que escribió un arreglo de Slurm y escribe el resumen del experimento");
  auto o = std::make_shared<MergeOptions>();
  sub->add_option("DIR", o->carpeta, "Carpeta del arreglo (--slurm)")->required();
  sub->add_option("--confidence", o->confianza, "Nivel de los intervalos (por defecto, el del experimento)");
  sub->add_option("--json", o->json, "Escribe el resumen y las cifras de cada réplica en JSON");
  sub->add_option("--csv", o->csv, "Escribe las cifras de cada réplica en CSV");
  return {sub, [o]() { return Merge(*o); }};
}

}  // namespace kavrel::cli
