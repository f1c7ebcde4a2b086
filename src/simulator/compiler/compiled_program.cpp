#include "simulator/compiler/compiled_program.h"

namespace kavrel {

std::vector<std::string> TCompiledProgram::Lineas() const {
  std::vector<std::string> out;
  size_t total = kCantidadSecciones + 2 + sentencias_.size() + bloques_.size();
  for (const auto& lista : nombres_) total += lista.size();
  out.reserve(total);
  for (size_t i = 0; i < nombres_.size(); ++i) {
    out.emplace_back(kMarcadoresNombres[i]);
    out.insert(out.end(), nombres_[i].begin(), nombres_[i].end());
  }
  out.emplace_back(kMarcadorSentencias);
  out.insert(out.end(), sentencias_.begin(), sentencias_.end());
  out.emplace_back(kMarcadorBloques);
  out.insert(out.end(), bloques_.begin(), bloques_.end());
  return out;
}

std::string TCompiledProgram::Texto() const {
  std::string out;
  bool first = true;
  for (const auto& linea : Lineas()) {
    if (!first) out += "\r\n";
    first = false;
    out += linea;
  }
  return out;
}

}  // namespace kavrel
