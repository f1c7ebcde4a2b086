#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/message_dialog.h"
#include "simulator/frontend/remote_control.h"

namespace kavrel {

// The handed-over program: line i (0-based) as 10 * i, one blank and the
// line, CR LF after each; UTF-8 text becomes Latin-1 ("?" for a character
// Latin-1 lacks), which is what the simulator reads back.
std::string NumberedProgram(const std::vector<std::string>& lines);

// Hands the program of `model` (null when there is no active model) to the
// external simulator. The numbered program is written as
// "~Tessaro2-" + model name + ".gps" into a private temporary folder (mode
// 0700), then `runSession` is called with its path as long as it answers
// that the user asked to reconnect. The folder and the file are removed on
// every path, also when a step throws. Failures are shown in `dialog`;
// answers whether a session ran.
bool SimulateOnTessaro(IModelForSimulations* model, IMessageDialog& dialog,
                       const std::function<bool(const std::string& path)>& runSession);

}  // namespace kavrel
