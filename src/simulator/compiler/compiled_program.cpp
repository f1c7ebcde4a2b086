#include "simulator/compiler/compiled_program.h"

namespace kavrel {

void TCompiledProgram::AgregarBloque(std::string_view registro) {
  bloques_ += registro;
  bloques_ += "\r\n";
  ++cantidadBloques_;
}

std::vector<std::string> TCompiledProgram::Lineas() const {
  std::vector<std::string> out;
  size_t total = kCantidadSecciones + 2 + sentencias_.size() + cantidadBloques_;
  for (const auto& lista : nombres_) total += lista.size();
  out.reserve(total);
  for (size_t i = 0; i < nombres_.size(); ++i) {
    out.emplace_back(kMarcadoresNombres[i]);
    out.insert(out.end(), nombres_[i].begin(), nombres_[i].end());
  }
  out.emplace_back(kMarcadorSentencias);
  out.insert(out.end(), sentencias_.begin(), sentencias_.end());
  out.emplace_back(kMarcadorBloques);
  // Records hold no line end of their own (they come from single lines).
  for (size_t pos = 0, k = 0; k < cantidadBloques_; ++k) {
    const size_t fin = bloques_.find("\r\n", pos);
    out.emplace_back(bloques_, pos, fin - pos);
    pos = fin + 2;
  }
  return out;
}

std::string TCompiledProgram::Cabecera() const {
  size_t total = kMarcadorSentencias.size() + kMarcadorBloques.size() + 4;
  for (size_t i = 0; i < nombres_.size(); ++i) {
    total += kMarcadoresNombres[i].size() + 2;
    for (const auto& l : nombres_[i]) total += l.size() + 2;
  }
  for (const auto& l : sentencias_) total += l.size() + 2;
  std::string out;
  out.reserve(total);
  auto agregar = [&](std::string_view linea) {
    out += linea;
    out += "\r\n";
  };
  for (size_t i = 0; i < nombres_.size(); ++i) {
    agregar(kMarcadoresNombres[i]);
    for (const auto& l : nombres_[i]) agregar(l);
  }
  agregar(kMarcadorSentencias);
  for (const auto& l : sentencias_) agregar(l);
  agregar(kMarcadorBloques);
  return out;
}

std::string TCompiledProgram::Texto() const& {
  std::string out = Cabecera();
  out.reserve(out.size() + bloques_.size());
  out += bloques_;
  out.resize(out.size() - 2);  // no line end after the last line
  return out;
}

std::string TCompiledProgram::Texto() && {
  std::string out = std::move(bloques_);
  const std::string cabecera = Cabecera();
  out.insert(0, cabecera);
  out.resize(out.size() - 2);
  cantidadBloques_ = 0;
  return out;
}

}  // namespace kavrel
