#include "simulator/compiler/compiled_program.h"

#include <algorithm>

namespace kavrel {

void TCompiledProgram::AgregarSentencia(std::string_view registro) {
  sentencias_ += registro;
  sentencias_ += "\r\n";
}

void TCompiledProgram::AgregarBloque(std::string_view registro) {
  bloques_ += registro;
  bloques_ += "\r\n";
  ++cantidadBloques_;
}

void TCompiledProgram::AgregarNombre(TSeccion s, std::string_view nombre) {
  std::string& seccion = nombres_[static_cast<size_t>(s)];
  seccion += nombre;
  seccion += "\r\n";
}

template <typename F>
void TCompiledProgram::RecorrerCabecera(F&& linea) const {
  for (size_t i = 0; i < nombres_.size(); ++i) {
    linea(kMarcadoresNombres[i]);
    CadaLinea(nombres_[i], linea);
  }
  linea(kMarcadorSentencias);
  CadaLinea(sentencias_, linea);
  linea(kMarcadorBloques);
}

size_t TCompiledProgram::LargoCabecera() const {
  size_t total = 0;
  RecorrerCabecera([&](std::string_view l) { total += l.size() + 2; });
  return total;
}

std::vector<std::string> TCompiledProgram::Lineas() const {
  std::vector<std::string> out;
  size_t total = cantidadBloques_;
  RecorrerCabecera([&](std::string_view) { ++total; });
  out.reserve(total);
  RecorrerCabecera([&](std::string_view l) { out.emplace_back(l); });
  // Records hold no line end of their own (they come from single lines).
  CadaLinea(bloques_, [&](std::string_view l) { out.emplace_back(l); });
  return out;
}

std::string TCompiledProgram::Texto() const& {
  std::string out;
  out.reserve(LargoCabecera() + bloques_.size());
  RecorrerCabecera([&](std::string_view l) {
    out += l;
    out += "\r\n";
  });
  out += bloques_;
  out.resize(out.size() - 2);  // no line end after the last line
  return out;
}

std::string TCompiledProgram::Texto() && {
  // The records move to the back of their own storage (in place when the room
  // reserved allows) and the rest is written straight into the room in front.
  std::string out = std::move(bloques_);
  out.insert(0, LargoCabecera(), '\n');
  char* p = out.data();
  RecorrerCabecera([&](std::string_view l) {
    p = std::copy(l.begin(), l.end(), p);
    *p++ = '\r';
    *p++ = '\n';
  });
  out.resize(out.size() - 2);
  cantidadBloques_ = 0;
  return out;
}

}  // namespace kavrel
