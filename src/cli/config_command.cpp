// kavrel-cli config: runs the start-up and shows what the macro configuration holds.
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/salida.h"
#include "workspace/workspace.h"

namespace kavrel::cli {

std::pair<CLI::App*, Action> addConfigCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("config", "Carga la configuración de macros y muestra sus tablas");
  auto file = std::make_shared<std::string>();
  sub->add_option("--file", *file, "Archivo de configuración a cargar en lugar de gmacroconfig.gmcfg");
  return {sub, [file]() {
            TWorkspace ws(TDataFiles::standard());
            if (!file->empty()) ws.overrideConfigPath(*file);
            if (!ws.startUp()) {
              Imprimir(stderr, "kavrel-cli: {}\n", ws.errorText());
              return 2;
            }
            const Tmconfig& mc = ws.mc();
            Imprimir(stdout, "Configuración de macros: {}\n", ws.configPath());
            Imprimir(stdout, "Versión: {}\n", mc.getVersion());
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
