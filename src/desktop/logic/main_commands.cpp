/*
 * Holds the fixed description of the main window's commands and where they appear: one table of
 * command records, the menus and toolbar as ordered lists of command ids, the diagram's context
 * menu, and a map from help context numbers to topic names. Menus and toolbar refer to commands
 * only by id string, mixed with the kMenuSeparator, kMenuRecentFiles and kToolbarSearchBox
 * markers, so an id listed there must match a table entry exactly. A shortcut field may hold
 * several keys separated by "; ", which CommandShortcuts splits. Every list is built once and
 * handed out by reference or span.
 */
#include "desktop/logic/main_commands.h"

#include <array>

namespace kavrel {

namespace {

using N = TCommandNeeds;

// ORDER COMMANDS: as the menus list them; hidden ones last.
constexpr std::array kCommands{
    TCommandInfo{"acFileNew", "&Nuevo", "Crea un modelo nuevo", "Ctrl+N", N::Nothing},
    TCommandInfo{"acFileOpen", "&Abrir...", "Abre un modelo desde el disco", "Ctrl+A; Ctrl+B", N::Nothing},
    TCommandInfo{"acFileSave", "&Guardar", "Guarda el modelo activo", "Ctrl+G", N::Model},
    TCommandInfo{"acFileSaveAs", "Guardar como...", "Guarda el modelo activo", "", N::Model},
    TCommandInfo{"acCloseModel", "Cerrar modelo activo", "Cierra el modelo activo", "", N::Model},
    TCommandInfo{"acPrintPreview", "Presentación Preliminar", "", "Ctrl+P", N::Nothing},
    TCommandInfo{"acExit", "Salir", "Sale del sistema", "", N::Nothing},
    TCommandInfo{"acFormSearch", "Buscar", "Busca un determinado modulo dentro del modelo", "F3", N::Model},
    TCommandInfo{"acClearMarks", "Eliminar marcas", "Elimina los modulos marcados del modelo activo", "", N::Model},
    TCommandInfo{"acSelectAll", "Seleccionar todo", "Seleccionar todos los objetos en el grafico", "Ctrl+E",
                 N::Model},
    TCommandInfo{"acUndo", "&Deshacer", "Deshacer", "Ctrl+Z", N::Model},
    TCommandInfo{"acRedo", "&Rehacer", "Rehacer", "Ctrl+Y", N::Model},
    TCommandInfo{"acCut", "Cortar", "", "Ctrl+X", N::Nothing},
    TCommandInfo{"acCopy", "Copiar", "", "Ctrl+C", N::Nothing},
    TCommandInfo{"acPaste", "Pegar", "", "Ctrl+V", N::Nothing},
    TCommandInfo{"acZoomIn", "Zoom &In", "Zoom In", "Ctrl+I", N::Model},
    TCommandInfo{"acZoomOut", "Zoom &Out", "Zoom Out", "Ctrl+O", N::Model},
    // Ctrl+Z belongs to Deshacer alone: two commands on one key would leave
    // the key dead.
    TCommandInfo{"acZoomCancel", "Cancelar &Zoom", "Cancelar Zoom", "Ctrl+0", N::Model},
    TCommandInfo{"acShowHideLeyends", "Mostrar/Ocultar leyendas", "", "Ctrl+L", N::Nothing},
    TCommandInfo{"acMostrarOcultarPanels", "Mostrar / Ocultar paneles", "", "Ctrl+W", N::Nothing},
    TCommandInfo{"acZoomFit", "Ajustar a la ventana", "Muestra el diagrama entero en la ventana", "", N::Model},
    TCommandInfo{"acHistory", "Historial de cambios",
                 "Muestra u oculta la lista de los cambios que se pueden deshacer y rehacer", "", N::Nothing},
    TCommandInfo{"acGenerateCode", "Generar código", "Generar codigo GPSS correspondiente al modelo", "F5",
                 N::Model},
    TCommandInfo{"acSimulate", "Simular", "Simular", "F9", N::Model},
    TCommandInfo{"acSimulateVS", "Simular con Tessaro", "Simular con Tessaro", "F10", N::Model},
    TCommandInfo{"acCreateClass", "Crear nueva clase", "Crea una nueva clase dentro del modelo", "", N::Model},
    TCommandInfo{"acReplaceClass", "Reemplazar clase", "Reemplaza una clase en uso por otra", "", N::Model},
    TCommandInfo{"acWizardMultitransfer", "Generador de multitransfers", "Abre el generador de multitransfers", "",
                 N::Model},
    TCommandInfo{"acSave2BMP", "Exportar vista como mapa de bits (BMP)", "Exportar la vista actual a un archivo BMP",
                 "", N::Model},
    TCommandInfo{"acSave2SVG", "Exportar vista como gráfico vectorial (SVG)",
                 "Exportar la vista actual a un archivo SVG", "", N::Model},
    TCommandInfo{"acSave2PNG", "Exportar vista como imagen (PNG)", "Exportar la vista actual a un archivo PNG", "",
                 N::Model},
    TCommandInfo{"acSave2PDF", "Exportar vista como documento (PDF)", "Exportar la vista actual a un archivo PDF",
                 "", N::Model},
    TCommandInfo{"acHelp", "Contenido de la ayuda", "Muestra el contenido de la ayuda", "", N::Nothing},
    TCommandInfo{"acAbout", "Acerca de...", "", "", N::Nothing},
    TCommandInfo{"acBuscar", "Buscar", "Busca un determinado modulo dentro del modelo", "", N::Nothing},
    TCommandInfo{"acDelete", "Eliminar objetos seleccionados", "", "Shift+Del", N::Nothing},
    TCommandInfo{"acShowHideIdLabels", "Mostrar u Ocultar Ids Lógicos", "", "Ctrl+Alt+I", N::Nothing},
    TCommandInfo{"acLogicView", "Vista logica", "", "", N::Nothing, false},
    TCommandInfo{"acAline", "Alinear módulos", "", "", N::Nothing, false},
    TCommandInfo{"acSimulateSrv", "Simular con Servidor", "Simular On line", "", N::Model, false},
};

}  // namespace

// The span views the static array in menu order, with the three entries built with a final false
// at the end; it stays valid for the whole program.
std::span<const TCommandInfo> MainCommands() { return kCommands; }

// Linear search by exact id; gives nullptr for an unknown id. acFormSearch and acBuscar share a
// caption but are separate ids.
const TCommandInfo* FindCommand(std::string_view id) {
  for (const auto& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

// Splits on the exact two-character separator "; ": "Ctrl+A; Ctrl+B" gives "Ctrl+A" and "Ctrl+B",
// "A;B" stays one entry, and an empty field gives no shortcuts.
std::vector<std::string_view> CommandShortcuts(const TCommandInfo& c) {
  std::vector<std::string_view> r;
  std::string_view rest = c.shortcuts;
  while (!rest.empty()) {
    const auto cut = rest.find("; ");
    r.push_back(rest.substr(0, cut));
    // With no separator left, the rest was the last key, so rest is emptied to end the loop; "A; "
    // gives just "A", with no empty entry after it.
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 2);
  }
  return r;
}

// A function-local static, built on the first call, so every caller gets the same vector.
const std::vector<TMenuInfo>& MainMenus() {
  // Each menu pairs a caption with ids in display order. acLogicView and acSimulateSrv, built with
  // false in the table, are listed in Modelo; acAline, acBuscar, acDelete and acShowHideIdLabels
  // are in no menu.
  static const std::vector<TMenuInfo> menus{
      {"&Archivo",
       {"acFileNew", "acFileOpen", kMenuRecentFiles, "acFileSave", "acFileSaveAs", "acCloseModel", kMenuSeparator, "acPrintPreview",
        kMenuSeparator, "acExit"}},
      {"&Edición",
       {"acFormSearch", "acClearMarks", "acSelectAll", kMenuSeparator, "acUndo", "acRedo", kMenuSeparator, "acCut",
        "acCopy", "acPaste"}},
      {"&Ver",
       {"acZoomIn", "acZoomOut", "acZoomCancel", "acShowHideLeyends", "acMostrarOcultarPanels", "acZoomFit",
        "acHistory"}},
      {"&Modelo",
       {"acLogicView", "acGenerateCode", "acSimulate", "acSimulateVS", "acSimulateSrv", kMenuSeparator,
        "acCreateClass", "acReplaceClass", kMenuSeparator, "acWizardMultitransfer", kMenuSeparator, "acSave2BMP",
        "acSave2SVG", "acSave2PNG", "acSave2PDF"}},
      {"A&yuda", {"acHelp", kMenuSeparator, "acAbout"}},
  };
  return menus;
}

const std::vector<std::string_view>& MainToolbar() {
  // The toolbar has no separators; kToolbarSearchBox marks where the search box sits, just before
  // acBuscar.
  static const std::vector<std::string_view> bar{
      "acFileNew",  "acFileOpen", "acFileSave", "acFileSaveAs", "acUndo",       "acRedo",
      "acSelectAll", "acZoomIn",  "acZoomOut",  "acZoomCancel", "acSave2BMP",   "acSave2SVG",
      "acSimulateVS", "acSimulate", "acGenerateCode", kToolbarSearchBox, "acBuscar", "acClearMarks"};
  return bar;
}

const std::vector<TContextItem>& DiagramContextMenu() {
  // Each entry gives an action name, its caption and its hint; the empty {} entries fall between
  // groups of related actions.
  static const std::vector<TContextItem> menu{
      {"CreateCompositeBlankModule", "Nuevo modulo compuesto", "Crea un nuevo modulo compuesto"},
      {"NewActiveModuleInput", "Agregar Entrada", "Agrega una entrada al modulo compuesto"},
      {"NewActiveModuleOutput", "Agregar Salida", "Agrega una salida al modulo compuesto"},
      {},
      {"newLinkPoint", "Nuevo punto", "Crea un punto de quiebre sobre el link"},
      {"deleteLinkPoint", "Eliminar punto", "Elimina un punto de quiebre sobre el link"},
      {},
      {"deleteSelectedObjects", "Eliminar objetos seleccionados", "Elimina todos los objetos seleccionados"},
      {},
      {"cut", "Cortar", ""},
      {"copy", "Copiar", ""},
      {"paste", "Pegar", ""},
      {},
      {"exportModule", "Exportar modulo", "Exporta el modulo seleccionado"},
      {"importModule", "Importar modulo", "Importa un modulo"},
      {"embed", "Embeber", ""},
      {},
      {"replaceIntanceClass", "Reemplazar clase instanciada", "Reemplaza el tipo de instancia por otra clase"},
      {},
      {"openCompositeModuleForm", "Preferencias", "Abre el formulario de preferencias del modulo"},
  };
  return menu;
}

std::string_view HelpTopic(int context) {
  // Topics indexed by help context number from 0 to 20; slot 19 is empty.
  static constexpr std::array<std::string_view, 21> kTopics{
      "introduction",          "toc",
      "prefacio",              "entorno_de_trabajo",
      "creacion_atomicos",     "creacion_compuestos",
      "creacion_clases",       "importacion_exportacion_clases",
      "reemplazo_clases_global", "reemplazo_clases_particular",
      "inspector_propiedades", "formulario_sna",
      "generador_de_funciones", "generador_de_transfer_funcional",
      "generacion_codigo",     "localizacion_modulos",
      "simulacion_tessaro",    "cu_desembeber_clase",
      "cu_actualizacion_clase", "",
      "preferencias_compuesto"};
  // Out-of-range contexts and the empty slot fall back to the first topic: HelpTopic(19) and
  // HelpTopic(-1) both give "introduction", while HelpTopic(20) gives "preferencias_compuesto".
  if (context < 0 || context >= static_cast<int>(kTopics.size()) || kTopics[context].empty()) return kTopics[0];
  return kTopics[context];
}

}  // namespace kavrel
