// kavrel-cli config: runs the start-up and shows what the macro configuration holds.
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/salida.h"
#include "workspace/workspace.h"

namespace kavrel::cli {

namespace {

// One line per data file: its name, the file read and where it comes from;
// then the folders searched, in order.
int MostrarOrigenes(const std::string& config) {
  // Builds the standard data-file search on its own, without a TWorkspace. `--where` therefore
  // reports locations without running the start-up, and it can still show where a configuration is
  // that would fail to load.
  const TDataFiles files = TDataFiles::standard();
  // A name given on the command line wins over the search: with `--file x.gmcfg` the configuration
  // line prints x.gmcfg marked "(opción)" and whereIs is not consulted. Only the configuration
  // file can be given this way; the other two names always go through the search.
  const auto line = [&](const std::string& name, const std::string& given) {
    if (!given.empty()) {
      Imprimir(stdout, "{:<20} {} (opción)\n", name, given);
      return;
    }
    // whereIs yields the folder where the name was found, or null when no searched folder holds
    // it; null prints "no se encuentra".
    const TDataFiles::Folder* folder = files.whereIs(name);
    if (folder) Imprimir(stdout, "{:<20} {} ({})\n", name, (folder->dir / name).string(), DataSourceName(folder->source));
    else Imprimir(stdout, "{:<20} no se encuentra\n", name);
  };
  line(TWorkspace::kConfigFile, config);
  line(TWorkspace::kClassesFile, "");
  line("help/toc.htm", "");
  Imprimir(stdout, "Carpetas, en orden:\n");
  for (const auto& f : files.folders()) Imprimir(stdout, "  {} ({})\n", f.dir.string(), DataSourceName(f.source));
  return 0;
}

}  // namespace

std::pair<CLI::App*, Action> addConfigCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("config", "Carga la configuración de macros y muestra sus tablas");
  auto file = std::make_shared<std::string>();
  sub->add_option("--file", *file, "Archivo de configuración a cargar en lugar de gmacroconfig.gmcfg");
  auto where = std::make_shared<bool>(false);
  sub->add_flag("--where", *where, "Muestra de dónde se lee cada archivo de datos y termina");
  // `--where` takes precedence: it prints the origins and exits 0 without loading anything, even
  // when `--file` names a file that would not load. `--file` is still passed so that its line
  // shows as given.
  return {sub, [file, where]() {
            if (*where) return MostrarOrigenes(*file);
            TWorkspace ws(TDataFiles::standard());
            // The override is set before startUp so that the start-up loads the given file instead
            // of the default one.
            if (!file->empty()) ws.overrideConfigPath(*file);
            // A failed start-up is a file error: exit 2, with the workspace's own error text.
            if (!ws.startUp()) {
              Imprimir(stderr, "kavrel-cli: {}\n", ws.errorText());
              return 2;
            }
            const Tmconfig& mc = ws.mc();
            Imprimir(stdout, "Configuración de macros: {}\n", ws.configPath());
            Imprimir(stdout, "Versión: {}\n", mc.getVersion());
            // Each count is right-aligned in four columns so that the six table rows line up; a
            // count over 9999 only widens its own row.
            Imprimir(stdout, "  gpssblocks     {:4}\n", mc.getblockList().count());
            Imprimir(stdout, "  macroinsts     {:4}\n", mc.getinstList().count());
            Imprimir(stdout, "  listedvalues   {:4}\n", mc.getlistedvaluesList().count());
            Imprimir(stdout, "  gpsssnas       {:4}\n", mc.getsnasList().count());
            Imprimir(stdout, "  gpssEntities   {:4}\n", mc.getEntitiesList().count());
            Imprimir(stdout, "  machingconsts  {:4}\n", mc.getMachingList().count());
            Imprimir(stdout, "Tabla de SNAs: {} SNAs; enumerados: {}\n", ws.SNATable().GetSNACount(),
                     ws.ListedValues().count());
            return 0;
          }};
}

}  // namespace kavrel::cli
