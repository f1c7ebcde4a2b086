#pragma once

// The engine's entity records. They are plain data: every operation on them
// lives in TSimulacion, which owns the clocks, the chains and the retry
// mechanism that each change must drive.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "simulator/engine/cec.h"
#include "simulator/engine/parametro.h"

namespace kavrel {

// Time integrals (busy time, contents x time) are 64-bit: a long run overflows
// 32 bits long before its clock does.
using TRetryLinks = std::vector<int32_t>;  // retry numbers, ascending, no duplicates

struct TFacility {
  explicit TFacility(int32_t id, TNodePool& pool) : id_facility(id), delay_chain(pool) {}
  int32_t id_facility;
  int32_t id_owner = 0;
  bool libre = true;
  bool disponible = true;
  int32_t cantidad_entradas = 0;
  std::deque<int32_t> pending_chain;
  std::deque<std::pair<int32_t, int32_t>> interrupt_chain;  // front: most recently preempted
  TRetryLinks retry_chain;
  TCEC delay_chain;
  int32_t tiempo_remanente_owner = 0;
  int64_t util = 0;
  int32_t inicio = 0;
  int32_t tiempo_acumulado_rotura = 0;
  int32_t tiempo_rotura = 0;
};

struct TStorage {
  TStorage(int32_t id, int32_t capacidad, TNodePool& pool)
      : id_storage(id), capacidad_maxima(capacidad), capacidad_libre(capacidad), delay_chain(pool) {}
  int32_t id_storage;
  bool disponible = true;
  int32_t capacidad_maxima;
  int32_t capacidad_libre;
  int32_t cantidad_entradas = 0;
  int64_t contenido_promedio = 0;
  int32_t min = 0;
  int32_t max = 0;
  int64_t util = 0;
  int32_t inicio = 0;
  TRetryLinks retry_chain;
  TCEC delay_chain;
};

struct TEntidadQueue {
  int32_t id_cola = 0;
  int32_t cantidad_entradas = 0;
  int32_t contenido_actual = 0;
  int64_t contenido_promedio = 0;
  int32_t contenido_maximo = 0;
  int32_t cantidad_entradas_cero = 0;
  int32_t inicio = 0;
  int32_t last_entry_time = 0;
  int32_t last_entry_id = 0;
  TRetryLinks retry_chain;
};

struct TLogicswitch {
  int32_t id_logicswitch = 0;
  bool estado = false;
  bool valorinitial = false;
  bool inicializado = false;
  TRetryLinks retry_chain;
};

struct TEntidadSavevalue {
  int32_t id_savevalue = 0;
  int32_t valor = 0;
  int32_t valorinitial = 0;
  bool inicializado = false;
  TRetryLinks retry_chain;
};

struct TMatriz {
  int32_t id_matriz = 0;
  int32_t cant_filas = 0;
  int32_t cant_columnas = 0;
  std::vector<int32_t> elementos;  // row-major
  std::vector<std::string> valoresinitial;
  TRetryLinks retry_chain;
};

struct TGrupo {
  int32_t id_grupo = 0;
  std::vector<int32_t> cadena;  // members in insertion order
  TRetryLinks retry_chain;
};

struct TUserChain {
  int32_t id_userchain = 0;
  bool indicador_link = false;
  int32_t contenido_actual = 0;
  int32_t cantidad_entradas = 0;
  int64_t contenido_promedio = 0;
  int32_t contenido_maximo = 0;
  int32_t inicio = 0;
  std::deque<int32_t> cadenauser;
  TRetryLinks retry_chain;
};

struct TFuncion {
  int32_t id_funcion = 0;
  TParametro argumento;
  int32_t tipo_funcion = 0;  // 1 C, 2 D, 3 E, 4 L, 5 M
  int32_t cantidad_lista = 0;
  std::vector<std::pair<TParametro, TParametro>> lista_pares;
  TRetryLinks retry_chain;
};

struct TVariable {
  int32_t id_variable = 0;
  std::string expresion;
  bool truncar = true;
  TRetryLinks retry_chain;
};

// A frequency table; a queue table uses `cola` instead of `argumento`.
struct TTabla {
  int32_t id_tabla = 0;
  int32_t nro_linea_fuente = 0;
  bool es_qtabla = false;
  TParametro argumento;
  int32_t cola = 0;
  std::vector<int32_t> clases_frecuencia;
  int32_t cantidad_clases = 0;
  int32_t primer_frecuencia = 0;
  int32_t tamano_clase = 0;
  double valor_maximo = 0;
  bool hay_maximo = false;
  double suma_x = 0;
  double suma_x2 = 0;
  double suma_x_overflow = 0;
  double suma_x2_overflow = 0;
  int32_t cantidad_acumulada = 0;
  int32_t cantidad_acumulada_overflow = 0;
  TRetryLinks retry_chain;
};

// Block type codes. ORDER: alphabetical block name table (kNombresBloque in
// bloque.cpp); the code is the name's place, starting at 1.
enum TipoBloque : int32_t {
  B_ADVANCE = 1, B_ALTER, B_ASSEMBLE, B_ASSERT, B_ASSIGN, B_ASSIGN_MAS, B_ASSIGN_MENOS, B_BUFFER, B_CLOSE,
  B_COUNT = 10, B_DDECLOSE, B_DDEOPEN, B_DDESEND, B_DEPART, B_ENTER, B_EXAMINE, B_FAVAIL, B_FUNAVAIL, B_GATE,
  B_GATHER = 20, B_GENERATE, B_INDEX, B_JOIN, B_LEAVE, B_LINK, B_LOGIC, B_LOOP, B_MARK, B_MATCH,
  B_MSAVEVALUE = 30, B_MSAVEVALUE_MAS, B_MSAVEVALUE_MENOS, B_MSGBOX, B_OPEN, B_PREEMPT, B_PRIORITY, B_QUEUE,
  B_READ, B_RELEASE,
  B_REMOVE = 40, B_RETURN, B_SAVAIL, B_SAVEVALUE, B_SAVEVALUE_MAS, B_SAVEVALUE_MENOS, B_SCAN, B_SEIZE, B_SELECT,
  B_SPLIT,
  B_SUNAVAIL = 50, B_TABULATE, B_TERMINATE, B_TEST, B_TRANSFER, B_TYPE, B_UNLINK, B_WRITE
};

// Block type code of a compiled block name (case-insensitive), 0 when unknown.
int32_t BuscarTipoBloque(std::string_view nombre);
// Whether a source word names a block (the source language's 51 names).
bool EsNombreBloqueFuente(std::string_view palabra);

struct TBloque {
  int32_t numero_bloque = 0;
  int32_t cantidad_entradas = 0;
  int32_t nro_linea_fuente = 0;
  int32_t tipo_bloque = 0;
  std::string operador_condicional;  // upper case
  std::string texto_slot;            // the slot as written: file names and message texts keep their case
  std::array<TParametro, 8> operandos{};
  std::array<bool, 8> presente{};
  std::vector<std::pair<int32_t, int32_t>> match_chain;  // (transaction, assembly set)
  TRetryLinks retry_chain;
  // GENERATE only.
  int32_t total_a_generar = -1;
  bool primera_ejecucion = true;

  bool Tiene(int i) const { return presente[static_cast<size_t>(i)]; }
  const TParametro& Op(int i) const { return operandos[static_cast<size_t>(i)]; }
  // Splits the operand text at commas; empty fields leave their operand absent.
  void GenerarBloque(std::string_view operandosTexto);
};

}  // namespace kavrel
