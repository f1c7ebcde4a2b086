#pragma once

#include <string>
#include <vector>

#include "gpssModel/gpss_model.h"

// The program of a model file, as the command line and the remote runs use
// it: read the file, generate, and keep which module wrote each line.
namespace kavrel {

// The lines one atomic module wrote, 0-based [ini, end) in the program.
struct TModuleLines {
  std::string path;  // "Modelo/Atencion/Caja"
  int execIni = 0, execEnd = 0, nonExecIni = 0, nonExecEnd = 0;
};

struct TModelProgram {
  int answer = 3;                     // the file read's answer (TSystemModelFactory::load)
  std::string error;                  // why the file or the generation failed
  std::vector<std::string> missingClasses;
  std::vector<std::string> messages;  // "path: text" per module with messages (answer 1)
  bool generated = false;
  std::vector<std::string> lines;     // the program
  std::vector<TModuleLines> map;      // atomic modules in tree order
  std::vector<std::string> warnings;  // outputs left unconnected
  // The path of the module that wrote the 0-based line, "" when none.
  std::string pathOfLine(int line) const;

  // The non-empty ranges of map by first line, each with its place in map.
  struct TLineRange {
    int ini = 0, end = 0;
    size_t module = 0;
  };
  std::vector<TLineRange> ranges;
};

// Reads the model file into `model` through the model file factory and
// generates its program; the model keeps what it read, for marks and counters.
// Never throws: a file that cannot be read leaves answer 2 or 3, a failing
// generation leaves generated false, each with `error` set.
TModelProgram generateModelProgram(const std::string& path, TSystemModelFactory& factory, TgpssModel& model);

}  // namespace kavrel
