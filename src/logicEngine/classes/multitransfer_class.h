#pragma once

#include <string>
#include <vector>

#include "logicEngine/classes/class_class.h"

namespace kavrel {

// A model class that sends each transaction out of one of `outputs` outputs,
// drawn with the percentages Prob1 ... Probk every module of the class sets:
// a triangle 80 x 20 with its input at the apex and its outputs along the
// base. The outputs are named Salida1, SalidaProb2, SalidaProb3, ...
// `iconHex` is the class's icon (a bitmap as hex text, may be empty).
// Throws kavrel::Error for a name that breaks the class name rule (the
// name is taken as given, blanks included) or fewer than two outputs.
PClassClass createBaseClass(const TMacroEnv& env, const std::string& name, int outputs,
                            const std::string& iconHex = {});

// The class code createBaseClass writes, one element per line.
std::vector<std::string> multitransferCode(const std::string& name, int outputs);

// The x of output j of m along the 80-wide base: j * 80 / (m - 1) rounded
// to the nearest integer, halves to the even one, so the first output sits
// at 0 and the last at 80 whatever m is.
int multitransferOutputX(int j, int m);

}  // namespace kavrel
