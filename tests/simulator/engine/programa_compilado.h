#pragma once

// Test helper: builds a compiled program from its parts, the way the compiler
// lays it out, and runs it on a fresh engine.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/message_dialog.h"
#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/simulacion.h"

namespace kavrel::test {

struct ProgramaCompilado {
  std::map<TSeccion, std::vector<std::string>> nombres;
  std::vector<std::string> sentencias;  // "line,NAME,fields"
  std::vector<std::string> bloques;     // "line,block,NAME,slot,operands"

  std::vector<std::string> Lineas() const {
    TCompiledProgram p;
    for (const auto& [s, n] : nombres)
      for (const auto& x : n) p.AgregarNombre(s, x);
    for (const auto& r : sentencias) p.AgregarSentencia(r);
    for (const auto& r : bloques) p.AgregarBloque(r);
    return p.Lineas();
  }
};

// Loads `programa` with `fuente` as its source text; the engine is seeded 1.
inline std::unique_ptr<TSimulacion> Cargar(const std::vector<std::string>& fuente, const ProgramaCompilado& programa,
                                           bool* ok = nullptr) {
  auto sim = std::make_unique<TSimulacion>();
  const bool r = sim->Initialize(fuente, programa.Lineas());
  if (ok) *ok = r;
  return sim;
}

// Plays with termination count n and steps until the run ends.
inline int64_t Correr(TSimulacion& sim, int32_t n) {
  int64_t pasos = 0;
  if (!sim.Play(n)) return 0;
  ++pasos;
  while (sim.Step()) ++pasos;
  return pasos;
}

inline std::string Unir(const std::vector<std::string>& lineas) {
  std::string s;
  for (const auto& l : lineas) s += l + "\n";
  return s;
}

// Compiles GPSS `fuente`, loads it with seed 1 and runs it for its START count.
inline std::unique_ptr<TSimulacion> CorrerFuente(const std::string& fuente, IMessageDialog* dialogo = nullptr) {
  TEditor editor;
  const TResultadoCompilacion c = editor.Compilar(fuente);
  EXPECT_TRUE(c.Exito()) << c.errores;
  auto sim = std::make_unique<TSimulacion>();
  sim->SetDialogo(dialogo);
  EXPECT_TRUE(sim->Initialize(DividirLineas(fuente), DividirLineas(c.programa)))
      << Unir(sim->GetMensajeError()) << sim->GetTipoError();
  Correr(*sim, c.start);
  return sim;
}

}  // namespace kavrel::test
