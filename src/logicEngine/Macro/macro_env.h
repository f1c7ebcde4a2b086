#pragma once

namespace kavrel {

class Tmconfig;
class TSNATable;
class TListedValues;

// The process-wide tables the macro language reads: the macro configuration
// and the SNA and enumeration tables built from it. They are filled once at
// start-up and outlive every parameter and instruction that refers to them.
struct TMacroEnv {
  const Tmconfig& mc;
  const TSNATable& SNATable;
  const TListedValues& ListedValues;
};

}  // namespace kavrel
