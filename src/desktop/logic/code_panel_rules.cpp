/*
 * Joins the generated program's lines for the code panel: numbered through NumberedLines, or plain
 * with every line, the last one included, ending in "\n".
 */
#include "desktop/logic/code_panel_rules.h"

#include "common/text_utils.h"

namespace kavrel {

std::string CodePanelText(const std::vector<std::string>& lines, bool numbered) {
  if (numbered) return NumberedLines(lines, ": ", "\n");
  std::string r;
  for (const std::string& l : lines) r += l + "\n";
  return r;
}

}  // namespace kavrel
