/*
 * Keeps the program's fixed table of user-facing Spanish texts, each under a catalogue key, and
 * answers lookups from it. getMSG normalises the key it gets, scans the table in order for the
 * first entry that strLike accepts, and copies that text out; a key with no entry throws
 * kavrel::Error. messageKeys lists every key in table order without touching the texts. The table
 * is a constexpr std::array sized by kMessageCount, so it is built at compile time and needs no
 * start-up initialisation, and an entry added beyond that size does not compile.
 */
#include "common/message_catalogue.h"

#include <array>
#include <utility>

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

// Lookup order matters only for the first-match rule; keys are unique anyway.
// The texts are shown as they stand: "\r\n" is a line break, and leading or
// trailing blanks are part of the fragments that callers join with numbers.
constexpr std::array<std::pair<const char*, const char*>, kMessageCount> kCatalogue{{
    {"DLG_SYSUSEDCLASS", "Lo siento, pero la clase no puede ser eliminada porque esta siendo usada dentro del modelo"},
    {"DLG_DELSYSCLASS", "¿Esta seguro que desea eliminar esta clase del sistema?"},
    {"DLG_EMBMODSHURE", "¿Esta seguro que desea embeber esta clase en el modelo?"},
    {"DLG_EMBSYSSHURE", "¿Esta seguro que desea embeber esta clase en el sistema?"},
    {"DLG_WARNING", "Advertencia"},
    {"DLG_INFORMATION", "Información"},
    {"DLG_EXIT_SYSTEM_MODEL_NOT_SAVED", "Si cierra el sistema perderá todos los cambios realizados a los modelos.\r\n\r\n¿Esta seguro que desea continuar?"},
    {"DLG_ERROR_ON_VALIDATE", "Error al validar"},
    {"DLG_ERROR_ON_DATA", "Error en datos"},
    {"DLG_ERROR", "Error"},
    {"DLG_ERRORCLOSING", "Error al cerrar el modelo"},
    {"MODEL_NOT_SAVED", "Si cierra el modelo perderá todos los cambios realizados.\r\n\r\n¿Desea guardar los cambios?"},
    {"TREE_MENU_CLOSEMODEL", "Cerrar este modelo"},
    {"TREE_MENU_CLOSEMODELINFO", "Cerra este modelo"},
    {"TREE_MENU_EXPORTMODULE", "Exportar este modulo"},
    {"TREE_MENU_EXPORTMODULEINFO", "Exportar el modulo para utilizarlo en otro modelo"},
    {"OPEN_MODEL_LOAD_ADAPTED", "El modelo pudo abrirse, sin embargo uno o mas de los modulos utilizados dentro de este fueron adaptados a las definiciones de clases existentes en este sistema. Recuerde que si transporta modelos frecuentemente entre diferentes computadoras, puede evitar estos  inconvenientes embebiendo estas clases particulares dentro de los modelos.\r\nLas siguientes clases de modulos fueron adaptadas para poder abrir el modelo: "},
    {"OPEN_MODEL_CLASSESERROR", "El modelo no puede abrirse porque utiliza ciertas clases que no estan presentes en el sistema. Recuerde que si transporta modelos frecuentemente entre diferentes computadoras, puede solucionar estos inconvenientes embebiendo estas clases particulares dentro de los modelos.\r\nLas siguientes clases no pudieron ser encontradas en el sistema: "},
    {"OPEN_MODEL_FATALERROR", "El modelo no puede abrirse porque el archivo presenta errores estructurales."},
    {"OPEN_MODULE_LOADOK", "El modulo se importó correctamente."},
    {"OPEN_MODULE_LOAD_ADAPTED", "El modulo pudo abrirse, sin embargo uno o mas de los modulos utilizados dentro de este fueron adaptados a las definiciones de clases existentes en este sistema. Recuerde que si transporta modulos frecuentemente entre diferentes computadoras, puede evitar estos  inconvenientes embebiendo estas clases particulares dentro de los modulos.\r\nLas siguientes clases de modulos fueron adaptadas para poder abrir el modulo: "},
    {"OPEN_MODULE_CLASSESERROR", "El modulo no puede abrirse porque utiliza ciertas clases que no estan presentes en el sistema. Recuerde que si transporta modulos frecuentemente entre diferentes computadoras, puede solucionar estos inconvenientes embebiendo estas clases particulares dentro de los modulos.\r\nLas siguientes clases no pudieron ser encontradas en el sistema: "},
    {"OPEN_MODULE_FATALERROR", "El modulo no puede abrirse porque el archivo presenta errores estructurales."},
    {"REPLACE_CLASS_FORM_NONE_SELECTED", "Debe seleccionar una clase para reemplazar."},
    {"REPLACE_CLASS_FORM_OLD_NONE_SELECTED", "Debe seleccionar una clase para ser reemplazada."},
    {"REPLACE_CLASS_FORM_NEW_NONE_SELECTED", "Debe seleccionar una clase para reemplazar a la anterior."},
    {"REPLACE_CLASS_FORM_SAME_SELECTED", "La clase a ser reemplazada y la clase de reemplazo no pueden ser las mismas."},
    {"EMBB_CLASS_EXISTS_IN_MODEL", "La clase no puede ser importada porque ya existe embebida en el modelo actual una clase con ese mismo nombre."},
    {"EMBB_CLASS_EXISTS_IN_SYSTEM", "La clase no puede ser importada porque ya existe embebida en el sistema una clase con ese mismo nombre."},
    {"EMBB_CLASS_SAME_NAME_USED", "La clase no puede ser importada porque en el modelo actual se esta usando una clase con el mismo nombre que la que intenta importar."},
    {"EMBB_RENAMECLASS_EXISTS_IN_MODEL", "El nombre produce una colision debido a que ya existe embebida en el modelo actual una clase con ese mismo nombre."},
    {"EMBB_RENAMECLASS_SAME_NAME_USED", "El nombre produce una colision debido a que en el modelo actual se esta usando una clase con ese mismo nombre."},
    {"EMBB_RENAMECLASS_EXISTS_IN_SYSTEM", "El nombre produce una colision debido a que ya existe embebida en el sistema una clase con ese mismo nombre."},
    {"EMBB_CLASSNAME_USED", "En el listado ya existe otra clase con ese nombre."},
    {"ADD_OBJECT_STRUCTURE_ERROR_MODULE_EXISTS", "El objeto persistente no puede agregarse porque ya existe otro con ese ID logico dentro de la estructura."},
    {"IMPORT_MODULES_NOT_FOUND", "No se encontraron modulos para importar al modelo actual."},
    {"MAIN_NOT_FOUND_CLASSES_IN_FILE", "No se encontraron clases para importar dentro del archivo seleccionado"},
    {"MAIN_NOT_ALLOW_IMAGE", "Adjuntar una imagen para un modulo es una operacion valida solo cuando dicho modulo esta embebido en un modelo"},
    {"JPEG_FILE_WRONG", "La imagen no pudo ser procesada o esta en un formato no compatible."},
    {"JPEG_FILE_NOT_EXISTS", "El archivo especificado no existe"},
    {"DLG_GRAPHSAVEANDLOGICNOT", "ERROR: La parte grafica guardó un modulo que la parte logica no."},
    {"DLG_CLASSNOTDEFINED", "ERROR: Tipo de clase no definida"},
    {"POPUP_DIAGRAM_ERROR", "ERROR: No se puede asignar el popup menu al diagrama"},
    {"DLG_REFRESH_CHILDS_MODSPROPS", "Ocurrió un error actualizando las propiedades graficas de los modulos hijos del modulo padre con ID logico "},
    {"DLG_REFRESH_CHILDS_CONSISTENCE_ERROR", "Ocurrió un error de consistencia actualizando las propiedades graficas de los modulos hijos del modulo padre con ID logico "},
    {"DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_L2G1", "El modulo padre con ID logico "},
    {"DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_L2G2", " registra en la parte logica un modulo hijo con ID "},
    {"DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_L2G3", ", sin embargo dicho modulo hijo no existe en la parte grafica!"},
    {"DLG_REFRESH_MODULE_INPUT_WRONGID_L2G1", "El modulo padre con ID logico "},
    {"DLG_REFRESH_MODULE_INPUT_WRONGID_L2G2", " registra en la parte logica una entrada con ID "},
    {"DLG_REFRESH_MODULE_INPUT_WRONGID_L2G3", ", sin embargo dicho entrada no existe o tiene otro ID en la parte grafica!"},
    {"DLG_REFRESH_MODULE_OUTPUT_WRONGID_L2G1", "El modulo padre con ID logico "},
    {"DLG_REFRESH_MODULE_OUTPUT_WRONGID_L2G2", " registra en la parte logica una salida con ID "},
    {"DLG_REFRESH_MODULE_OUTPUT_WRONGID_L2G3", ", sin embargo dicho salida no existe o tiene otro ID en la parte grafica!"},
    {"DLG_REFRESH_MODULE_INPUTS_NOT_MATCH", "La cantidad de entradas del modulo para la parte logica y grafica no coinciden!"},
    {"DLG_REFRESH_MODULE_OUTPUTS_NOT_MATCH", "La cantidad de salida del modulo para la parte logica y grafica no coinciden!"},
    {"DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_G2L1", "El modulo padre con ID logico "},
    {"DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_G2L2", " registra en la parte grafica un modulo hijo con ID "},
    {"DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_G2L3", ", sin embargo dicho modulo hijo no existe en la parte logica!"},
    {"DLG_MODULENOTDEFINED", "ERROR: Tipo de modulo no definido"},
    {"DLG_DELMODCLASS", "¿Esta seguro que desea eliminar esta clase del modelo?"},
    {"DLG_ERRDELMODCLASS", "La clase no puede ser eliminada porque está siendo usada dentro del modelo."},
    {"DLG_ERRIOUSED", "La operación no puede realizarse porque una o más de las entradas o salidas que intenta eliminar están enlazadas en el nivel superior."},
    {"DLG_UNKNOWNCLASS", "Se esta solicitando permiso para eliminar una clase del sistema que un modelo no tiene registrada!"},
    {"DLG_INPUTNAMECLASS", "Ingrese el nuevo nombre para la clase:"},
    {"DLG_INPUTNAMECLASSTITLE", "Ingrese texto"},
    {"DLG_CLASSSHAPESINVALID", "No se han definido partes graficas validas, recuerde que es necesario al menos definir una"},
    {"DLG_SHAPE_X_OVERFLOW_1", "Alguna de las coordenadas X de la parte grafica >"},
    {"DLG_SHAPE_X_OVERFLOW_2", "> excede al ancho especificado para la figura"},
    {"DLG_SHAPE_Y_OVERFLOW_1", "Alguna de las coordenadas Y de la parte grafica >"},
    {"DLG_SHAPE_Y_OVERFLOW_2", "> excede al alto especificado para la figura"},
    {"DLG_TEXTLABEL_X_1", "La coordenada X de la etiqueta de texto <"},
    {"DLG_TEXTLABEL_X_2", "> excede al ancho especificado para la figura"},
    {"DLG_TEXTLABEL_Y_1", "La coordenada Y de la etiqueta de texto <"},
    {"DLG_TEXTLABEL_Y_2", "> excede al alto especificado para la figura"},
    {"DLG_TEXTLABEL_W_1", "El ancho calculado a partir de la posicion X para la etiqueta de texto <"},
    {"DLG_TEXTLABEL_W_2", "> excede al ancho especificado para la figura"},
    {"DLG_TEXTLABEL_H_1", "El alto calculado a partir de la posicion Y para la etiqueta de texto <"},
    {"DLG_TEXTLABEL_H_2", "> excede al alto especificado para la figura"},
    {"DLG_CLASS_IO_X_1", "La coordenada X de la entrada/salida <"},
    {"DLG_CLASS_IO_X_2", "> excede al ancho especificado para la figura"},
    {"DLG_CLASS_IO_Y_1", "La coordenada Y de la entrada/salida <"},
    {"DLG_CLASS_IO_Y_2", "> excede al alto especificado para la figura"},
    {"DLG_CLASSSHAPESWHZERO", "El ancho y/o alto de la clase no pueden ser cero"},
    {"DLG_INPUTNAMECLASSEMPTY", "El nombre de la clase no puede ser vacio, ingrese un nombre valido o presione cancelar para anular la operación."},
    {"DLG_NAME_CLASS_ERROR", "El nombre de la clase es inválido. Debe comenzar con al menos 3 letras, seguido de letras o números y no puede contener espacios."},
    {"DLG_INPUTNAMECLASSINVALID", "Ya existe en el modelo otra clase con ese nombre, ingrese un nombre distinto o presione cancelar para anular la operación"},
    {"DLG_MODELCLASSNAMENOTFOUND", "La clase no puede ser renombrada porque no existe en el modelo ninguna clase con el nombre especificado"},
    {"INVALID_CLASSNAME_EXISTS_ON_SYSTEM", "El nombre de la clase especificada no es valido porque existen en el modelo instancias de una clase del sistema que tiene ese nombre."},
    {"MENU_IMPORTNEWCLASS", "Importar nueva clase"},
    {"MENU_IMPORTNEWCLASSINFO", "Importa una nueva clase a la lista"},
    {"MENU_EXPORTNEWCLASS", "Exportar esta clase"},
    {"MENU_EXPORTNEWCLASSINFO", "Exporta la clase a un archivo xml"},
    {"MENU_RENAMECLASS", "Renombrar esta clase"},
    {"MENU_RENAMECLASSINFO", "Cambia el nombre de la clase"},
    {"MENU_DELETECLASS", "Eliminar esta clase"},
    {"MENU_DELETECLASSINFO", "Elimina la definicion de la clase"},
    {"MENU_EDITCLASS", "Editar esta clase"},
    {"MENU_EDITCLASSINFO", "Edita la definicion de la clase"},
    {"MENU_NEWCLASS", "Crear nueva clase"},
    {"MENU_NEWCLASSINFO", "Crea una nueva definicion de clase dentro del modelo"},
    {"MENU_CHANGECLASSVIEW", "Cambiar vista de clases"},
    {"MENU_CHANGECLASSVIEWINFO", "Cambia la forma en la que se visualizan las clases en el listado"},
    {"MENU_INFOCLASSVIEW", "Información de la clase"},
    {"MENU_INFOCLASSVIEWINFO", "Abre el formulario con información de la clase"},
    {"OI_KEY", "Clave"},
    {"OI_VALUE", "Valor"},
    {"EXCEPTION_DATAVALUE_MINMAX", "El valor de actual y/o de default especificados exceden los minimos y maximos"},
    {"INVALID_DATAVALUE_MIN", "El valor ingresado excede el minimo permitido"},
    {"INVALID_DATAVALUE_MAX", "El valor ingresado excede el maximo permitido"},
    {"BUTTON_mbYes", "Si"},
    {"BUTTON_mbNo", "No"},
    {"BUTTON_mbOK", "Aceptar"},
    {"BUTTON_mbCancel", "Cancelar"},
    {"BUTTON_mbAbort", "Abortar"},
    {"BUTTON_mbRetry", "Reintentar"},
    {"BUTTON_mbIgnore", "Ignorar"},
    {"BUTTON_mbAll", "Todo"},
    {"BUTTON_mbNoToAll", "No a todo"},
    {"BUTTON_mbYesToAll", "Si a todo"},
    {"BUTTON_mbHelp", "Ayuda"},
    {"LOGIC_MODULE_ID_WRONG", "Error! No se encontró ningun modulo con el ID logico"},
    {"GRAPHIC_MODULE_ID_WRONG", "Error! No se encontró ningun modulo con el ID grafico"},
    {"OUTPUT_IDENTIFIER_WRONG", "Error! No se encontró ninguna salida con el identificador"},
    {"INPUT_IDENTIFIER_WRONG", "Error! No se encontró ninguna entrada con el identificador"},
    {"VERY_BIG_PROBLEMS_01", "ERROR: El motor logico tiene registrado un modulo que el motor grafico desconoce!"},
    // Run-time errors of the engine: each is followed by the block number and ").",
    // or, for the storage one, preceded by "Storage: " and the storage name.
    {"SIM_DESBORDE", "El resultado de una operación excede el rango de los valores enteros. (Bloque: "},
    {"SIM_TIEMPO_EXCEDIDO", "El tiempo de simulación excede el máximo representable. (Bloque: "},
    {"SIM_UNIDADES_NEGATIVAS", ". Se intentó ocupar o liberar una cantidad negativa de unidades de storage."},
    {"SIM_RECURSIVE_DEFINITION", "Definición recursiva de "},
    {"SIM_NESTED_DEFINITIONS", "Definiciones de variables o funciones anidadas a más niveles que "},
    {"SIM_OUT_OF_MEMORY", "Memoria insuficiente: la simulación no puede continuar."},
    {"SIM_DESTROYED_DROPPED_1", "Se conservan los datos de las últimas "},
    {"SIM_DESTROYED_DROPPED_2", " transacciones destruidas; se descartaron las "},
    {"SIM_DESTROYED_DROPPED_3", " anteriores."},
    // An output of an atomic module that leads nowhere: "La salida " + output +
    // " del módulo " + module path + " no está conectada."
    {"MODEL_OUTPUT_UNLINKED_1", "La salida "},
    {"MODEL_OUTPUT_UNLINKED_2", " del módulo "},
    {"MODEL_OUTPUT_UNLINKED_3", " no está conectada."},
    {"EXCEPTION_DEFAULT_BUTTON_WRONG", "El boton predeterminado no esta disponible"},
    {"EXCEPTION_MULTIPLE_SELECTIONS", "El object inspector esta activo sobre multiple selecciones"},
    {"SIM_STOPPED_BY_USER", "Simulación detenida por el usuario."},
}};

}  // namespace

// Fragment entries come back exactly as stored, leading and trailing blanks included, so a caller
// joining MODEL_OUTPUT_UNLINKED_1, an output name, _2, a module path and _3 gets single spaces
// between the parts without adding any.
std::string getMSG(std::string_view key) {
  // The table is compared against this normalised form, and the same form goes into the thrown
  // message, so the error names what was actually looked up rather than what the caller wrote.
  const std::string normalised = trim(upperCase(key));
  // A plain linear scan with no index or cache: each lookup costs up to one strLike per entry. An
  // entry near the end, such as SIM_STOPPED_BY_USER, is found only after every earlier key has
  // been tried.
  for (const auto& [k, text] : kCatalogue) {
    // The text is copied into a new std::string, so the caller owns it and may change it without
    // affecting the table.
    if (strLike(k, normalised)) return text;
  }
  // Reached only when no entry matched; there is no fallback text, so every caller gets either a
  // text or this kavrel::Error carrying the marker and the normalised key.
  throw Error("MENSAJE NO DEFINIDO!!! -> " + normalised);
}

// Lists the keys as written in the table and in its order, mixed case included (BUTTON_mbYes keeps
// its lower-case letters). The views point into string literals, which last as long as the
// program, so they stay valid after this vector is gone.
std::vector<std::string_view> messageKeys() {
  std::vector<std::string_view> keys;
  // One allocation for exactly kCatalogue.size() views, since each entry adds one key.
  keys.reserve(kCatalogue.size());
  // Each view is built from the key pointer alone, so its length runs to the literal's terminating
  // null; the text half of the pair is not read.
  for (const auto& entry : kCatalogue) keys.emplace_back(entry.first);
  // Returned by value, so the caller may sort or filter its vector without affecting the table.
  return keys;
}

}  // namespace kavrel
