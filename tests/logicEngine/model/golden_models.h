/*
 * Builds the classic models as a table of named builders, each a lambda that creates modules
 * through ModelBuilder, sets their properties and wires their links by "Module.IO" names. Each
 * entry also carries the termination count its run is played for. Inside a builder the order of
 * calls matters: ModelBuilder::find throws when a name is not yet in the tree, so a module must be
 * created before any set or link names it, and a composed owner before its children.
 */
#pragma once

// The classic models, built from the shipped classes: the golden programs,
// traces and reports beside them in data/, and the example model files.
#include <functional>
#include <ostream>

#include "logicEngine/model/model_builder.h"

namespace kavrel::testing {

// One table entry; `name` also names the golden files and the test instance, so it keeps to
// letters, digits and underscores.
struct GoldenModel {
  const char* name;
  int terminations;  // the run's termination count
  // Receives the builder and the model it writes to; only "compuesto" uses the model directly, to
  // change generation preferences.
  std::function<void(ModelBuilder&, TlogicModel&)> build;
};

// Lets googletest print a failing parameter by its name rather than as raw bytes.
inline void PrintTo(const GoldenModel& g, std::ostream* os) { *os << g.name; }

// The order of the entries is the order of the test instances; each name must be unique, because
// the instance names are taken from it.
inline const GoldenModel kModels[] = {
    {"servidor_tabla", 100,
     [](ModelBuilder& b, TlogicModel&) {
       // The second argument renames the module, and every later set and link uses that new name,
       // never the class name.
       b.atomic("Llegadas", "Llegada");
       b.atomic("Servidor", "Caja");
       b.atomic("Tabla", "Tiempos");
       b.atomic("Sumidero", "Salida");
       b.set("Llegada", "Desvio", "5");
       b.set("Caja", "Media", "8");
       b.set("Caja", "Desvio", "3");
       b.link("Llegada.Salida", "Caja.Entrada");
       b.link("Caja.Salida", "Tiempos.Entrada");
       b.link("Tiempos.Salida", "Salida.Entrada");
     }},
    {"banco", 1,
     [](ModelBuilder& b, TlogicModel&) {
       b.atomic("Llegadas", "Clientes");
       b.atomic("Almacen", "Cajeros");
       b.atomic("TablaCola", "Esperas");
       b.atomic("Sumidero", "Salida");
       // Jornada and Esperas take no link below; they join the model by their class alone.
       b.atomic("Temporizador", "Jornada");
       b.set("Clientes", "Media", "4");
       b.set("Clientes", "Desvio", "2");
       b.set("Cajeros", "Capacidad", "3");
       b.set("Cajeros", "Desvio", "4");
       b.set("Salida", "Cuenta", "0");
       b.link("Clientes.Salida", "Cajeros.Entrada");
       b.link("Cajeros.Salida", "Salida.Entrada");
     }},
    {"ensamble", 50,
     [](ModelBuilder& b, TlogicModel&) {
       b.atomic("Llegadas", "Piezas");
       b.atomic("Division", "Partir");
       b.atomic("Demora", "Torno");
       b.atomic("Demora", "Tornos");
       // Ensamble.Entrada receives two links, one per lathe branch, so the join gets both copies
       // made by Partir (Salida and Copia).
       b.atomic("Union", "Ensamble");
       b.atomic("Sumidero", "Salida");
       b.set("Tornos", "Media", "7");
       b.link("Piezas.Salida", "Partir.Entrada");
       b.link("Partir.Salida", "Torno.Entrada");
       b.link("Partir.Copia", "Tornos.Entrada");
       b.link("Torno.Salida", "Ensamble.Entrada");
       b.link("Tornos.Salida", "Ensamble.Entrada");
       b.link("Ensamble.Salida", "Salida.Entrada");
     }},
    {"prioridades", 50,
     [](ModelBuilder& b, TlogicModel&) {
       b.atomic("Llegadas", "Normales");
       b.atomic("Servidor", "Caja");
       b.atomic("Sumidero", "Salida");
       // A second arrival stream that runs through the priority and interruption chain to its own
       // sink, Atendidas, apart from the Normales path.
       b.atomic("Llegadas", "Urgentes");
       b.atomic("Prioridad", "Alta");
       b.atomic("Interrupcion", "Urgencia");
       b.atomic("Sumidero", "Atendidas");
       b.set("Normales", "Desvio", "5");
       b.set("Caja", "Media", "8");
       b.set("Urgentes", "Media", "30");
       b.set("Alta", "Prioridad", "5");
       b.set("Urgencia", "Cola", "URGENTES");
       b.set("Urgencia", "Media", "4");
       b.set("Atendidas", "Cuenta", "0");
       b.link("Normales.Salida", "Caja.Entrada");
       b.link("Caja.Salida", "Salida.Entrada");
       b.link("Urgentes.Salida", "Alta.Entrada");
       b.link("Alta.Salida", "Urgencia.Entrada");
       b.link("Urgencia.Salida", "Atendidas.Entrada");
     }},
    {"bifurcacion", 100,
     [](ModelBuilder& b, TlogicModel&) {
       b.atomic("Llegadas", "Llegada");
       b.atomic("Bifurcacion", "Reparto");
       b.atomic("Servidor", "CajaB");
       b.atomic("Servidor", "CajaC");
       b.atomic("Sumidero", "Salida");
       // The fraction is passed as the text ".3", with no leading zero, and the golden program
       // holds whatever is generated from that text.
       b.set("Reparto", "Fraccion", ".3");
       b.set("CajaB", "Media", "7");
       b.set("CajaC", "Media", "20");
       b.link("Llegada.Salida", "Reparto.Entrada");
       b.link("Reparto.SalidaB", "CajaB.Entrada");
       b.link("Reparto.SalidaC", "CajaC.Entrada");
       b.link("CajaB.Salida", "Salida.Entrada");
       b.link("CajaC.Salida", "Salida.Entrada");
     }},
    {"cola", 100,
     [](ModelBuilder& b, TlogicModel&) {
       b.atomic("Llegadas", "Llegada");
       b.atomic("Espera", "Fila");
       b.atomic("Sumidero", "Salida");
       b.set("Llegada", "Desvio", "4");
       b.set("Fila", "Desvio", "3");
       b.link("Llegada.Salida", "Fila.Entrada");
       b.link("Fila.Salida", "Salida.Entrada");
     }},
    {"compuesto", 100,
     [](ModelBuilder& b, TlogicModel& model) {
       b.atomic("Llegadas", "Llegada");
       // One input and one output give the group the IOs "Entrada 1" and "Salida 1" used by the
       // links below.
       TComposedModule& atencion = b.composed("Atencion", 1, 1);
       b.atomic("Servidor", "Caja", "Atencion");
       b.atomic("Sumidero", "Salida");
       b.set("Llegada", "Desvio", "5");
       // A bracketed reference with a label and a default, not a plain number; Atencion is then
       // given a Tiempo property of 9.
       b.set("Caja", "Media", "[Tiempo:'Tiempo de atención'='12']");
       b.set("Atencion", "Tiempo", "9");
       b.link("Llegada.Salida", "Atencion.Entrada 1");
       // The group's own input is linked inward to its child, so the same link call serves both
       // the outside edge and the inside edge of a composed module.
       b.link("Atencion.Entrada 1", "Caja.Entrada");
       b.link("Caja.Salida", "Atencion.Salida 1");
       b.link("Atencion.Salida 1", "Salida.Entrada");
       // Atencion already exists here, so setting the flag on the main module alone does not reach
       // it; the call at 130 carries it down, as the check after it expects.
       TGenPreferences p = model.GetGenPreferences(0);
       p.GenAddExeModName = true;
       model.setGenPreferences(0, p);
       model.ProrrogeGenPreferen(0);
       EXPECT_TRUE(atencion.GetGenPreferences().GenAddExeModName);
     }},
    // A second server after the group: its unique values are the variants
    // (COLA1, SERVIDOR1) of those the group's Caja holds, and it comes after
    // Caja in the file although it stands higher in the tree.
    {"dos_cajas", 100,
     [](ModelBuilder& b, TlogicModel&) {
       b.atomic("Llegadas", "Llegada");
       b.composed("Atencion", 1, 1);
       b.atomic("Servidor", "Caja", "Atencion");
       b.atomic("Sumidero", "Salida");
       b.atomic("Servidor", "Caja2");
       b.set("Llegada", "Desvio", "5");
       b.set("Caja", "Media", "8");
       b.set("Caja2", "Media", "6");
       b.set("Caja2", "Desvio", "2");
       b.link("Llegada.Salida", "Atencion.Entrada 1");
       b.link("Atencion.Entrada 1", "Caja.Entrada");
       b.link("Caja.Salida", "Atencion.Salida 1");
       // The group's output feeds Caja2 rather than the sink, so every transaction passes through
       // both servers.
       b.link("Atencion.Salida 1", "Caja2.Entrada");
       b.link("Caja2.Salida", "Salida.Entrada");
     }},
};

}  // namespace kavrel::testing
