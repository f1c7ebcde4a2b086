// kavrel-cli config: runs the start-up and shows what the macro configuration holds.
#include <fmt/core.h>

#include <memory>
#include <string>

#include "cli/commands.h"
#include "workspace/workspace.h"

namespace kavrel::cli {

std::pair<CLI::App*, Action> addConfigCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("config", "Load the macro configuration and show its tables");
  auto file = std::make_shared<std::string>();
  sub->add_option("--file", *file, "Configuration file to load instead of gmacroconfig.gmcfg");
  return {sub, [file]() {
            TWorkspace ws(TDataFiles::standard());
            if (!file->empty()) ws.overrideConfigPath(*file);
            if (!ws.startUp()) {
              fmt::print(stderr, "kavrel-cli: {}\n", ws.errorText());
              return 2;
            }
            const Tmconfig& mc = ws.mc();
            fmt::print("Configuración de macros: {}\n", ws.configPath());
            fmt::print("Versión: {}\n", mc.getVersion());
            fmt::print("  gpssblocks     {:4}\n", mc.getblockList().count());
            fmt::print("  macroinsts     {:4}\n", mc.getinstList().count());
            fmt::print("  listedvalues   {:4}\n", mc.getlistedvaluesList().count());
            fmt::print("  gpsssnas       {:4}\n", mc.getsnasList().count());
            fmt::print("  gpssEntities   {:4}\n", mc.getEntitiesList().count());
            fmt::print("  machingconsts  {:4}\n", mc.getMachingList().count());
            fmt::print("Tabla de SNAs: {} SNAs; enumerados: {}\n", ws.SNATable().GetSNACount(),
                       ws.ListedValues().count());
            return 0;
          }};
}

}  // namespace kavrel::cli
