/*
 * Pure rules behind the class editor: the starting value strings for new graphic parts and labels,
 * which idents a text label may carry, and the conversion between a part's comma-separated numbers
 * and x,y point pairs. labelIdents builds its list from the class's module class properties on
 * every call, and both freeLabelIdents and removeStrayLabels start from that list. Value strings
 * are built by the local joined helper and read back through partNumbers.
 */
#include "desktop/logic/edit_class_rules.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

// Tests membership with strLike rather than ==, so strLike decides whether two idents count as the
// same; every ident check below goes through here.
bool hasIdent(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return strLike(n, name); });
}

std::string joined(const std::vector<int>& numbers) {
  std::string v;
  // Joins with commas, no spaces and no trailing comma: {0,0,80,40} gives "0,0,80,40", and an
  // empty vector gives an empty string.
  for (size_t i = 0; i < numbers.size(); ++i) v += (i ? "," : "") + std::to_string(numbers[i]);
  return v;
}

}  // namespace

const std::vector<std::string>& graphicPartKinds() {
  static const std::vector<std::string> kinds{"Ellipse", "Line", "Polygonal", "Rectangle", "RoundRect"};
  return kinds;
}

std::string newGraphicPartValue(const std::string& kind, int width, int height) {
  std::vector<int> v{0, 0, width, height};
  // RoundRect gets two extra zeros, so a 100 by 60 part reads "0,0,100,60,0,0"; every other kind
  // has four numbers.
  if (kind == "RoundRect") v.insert(v.end(), {0, 0});
  return joined(v);
}

// Integer division: a width of 200 gives "5,5,105,25", and 201 gives the same.
std::string newLabelValue(int width) { return joined({5, 5, width / 2 + 5, 25}); }

// Stores corners, not a size: x=10, y=20, w=30, h=5 gives "10,20,40,25".
std::string labelValue(int x, int y, int w, int h) { return joined({x, y, x + w, y + h}); }

std::vector<std::string> labelIdents(const TClassClass& c) {
  std::vector<std::string> idents{"Nombre", "Etiqueta", "Clase"};
  const TModuleClass& mc = *c.getModuleClass();
  for (int i = 0; i < mc.getPropertiesCount(); ++i)
    if (!hasIdent(idents, mc.getPropertyName(i))) idents.push_back(mc.getPropertyName(i));
  return idents;
}

std::vector<std::string> freeLabelIdents(const TClassClass& c) {
  std::vector<std::string> used;
  for (int i = 0; i < c.partsCount(); ++i)
    if (c.isTextPart(i)) used.push_back(c.getPartIdent(i));
  std::vector<std::string> free;
  for (const std::string& ident : labelIdents(c))
    if (!hasIdent(used, ident)) free.push_back(ident);
  return free;
}

void removeStrayLabels(TClassClass& c) {
  const std::vector<std::string> idents = labelIdents(c);
  // Goes from the last part down, so if clearPart removes a part, the indices still to be visited
  // stay valid.
  for (int i = c.partsCount() - 1; i >= 0; --i)
    if (c.isTextPart(i) && !hasIdent(idents, c.getPartIdent(i))) c.clearPart(i);
}

TPartPoints partPoints(const std::string& value) {
  const std::vector<int32_t> n = partNumbers(value);
  TPartPoints points;
  // Takes numbers in pairs: "10,20,30,40,50" gives (10,20),(30,40), and the lone 50 is dropped.
  for (size_t i = 0; i + 1 < n.size(); i += 2) points.emplace_back(n[i], n[i + 1]);
  return points;
}

std::string pointsValue(const TPartPoints& points) {
  std::vector<int> v;
  for (const auto& [x, y] : points) v.insert(v.end(), {x, y});
  return joined(v);
}

int typedCoordinate(const std::string& text) {
  const std::optional<int32_t> n = parseWholeInt(trim(text));
  // Zero, negative and unparsed text all give 0, so " 12 " gives 12 and "-3" gives 0.
  return n && *n > 0 ? *n : 0;
}

bool canAddPoint(const std::string& kind) { return kind == "Polygonal"; }
bool canRemovePoint(const std::string& kind, int points) { return kind == "Polygonal" && points > 2; }

// Sizes up to 50 grow by 2, so 50 becomes 52 and 52 stays; smaller shrinks only above 9, so 10
// gives 8 and 9 stays.
int largerFontSize(int size) { return size <= 50 ? size + 2 : size; }
int smallerFontSize(int size) { return size > 9 ? size - 2 : size; }

bool writeCodeFile(const std::string& path, const std::vector<std::string>& lines, std::string& error) {
  std::string text;
  // Every line ends with CR LF, the last one too, and the whole text goes to the atomic writer in
  // a single call.
  for (const std::string& l : lines) text += l + "\r\n";
  return EscribirArchivoAtomico(path, text, error);
}

}  // namespace kavrel
