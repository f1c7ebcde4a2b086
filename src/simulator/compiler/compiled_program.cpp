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
  // Written in place, without the line list: the text is the compilation's
  // largest single allocation.
  size_t total = 0, lineas = kCantidadSecciones + 2;
  auto medir = [&](const std::vector<std::string>& v) {
    for (const auto& l : v) total += l.size();
    lineas += v.size();
  };
  for (size_t i = 0; i < nombres_.size(); ++i) {
    total += kMarcadoresNombres[i].size();
    medir(nombres_[i]);
  }
  total += kMarcadorSentencias.size() + kMarcadorBloques.size();
  medir(sentencias_);
  medir(bloques_);
  std::string out;
  out.reserve(total + 2 * lineas);
  bool first = true;
  auto agregar = [&](std::string_view linea) {
    if (!first) out += "\r\n";
    first = false;
    out += linea;
  };
  for (size_t i = 0; i < nombres_.size(); ++i) {
    agregar(kMarcadoresNombres[i]);
    for (const auto& l : nombres_[i]) agregar(l);
  }
  agregar(kMarcadorSentencias);
  for (const auto& l : sentencias_) agregar(l);
  agregar(kMarcadorBloques);
  for (const auto& l : bloques_) agregar(l);
  return out;
}

}  // namespace kavrel
