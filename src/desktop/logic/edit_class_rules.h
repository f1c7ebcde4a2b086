#pragma once

#include <string>
#include <utility>
#include <vector>

#include "logicEngine/classes/class_class.h"

namespace kavrel {

// The rules the class editor applies to the class it edits, without windows.

// The graphic part kinds the editor offers, the first chosen at opening.
const std::vector<std::string>& graphicPartKinds();
// The value a new graphic part of `kind` starts with: the whole figure.
std::string newGraphicPartValue(const std::string& kind, int width, int height);
// A new text label: 5,5,(W div 2)+5,25.
std::string newLabelValue(int width);
// A label's value from its position and size.
std::string labelValue(int x, int y, int w, int h);

// The idents a text label may show: "Nombre", "Etiqueta", "Clase" and the
// properties the code declares.
std::vector<std::string> labelIdents(const TClassClass& c);
// Those a new label may still take (each ident carries at most one label).
std::vector<std::string> freeLabelIdents(const TClassClass& c);
// Removes the labels whose ident is not among labelIdents.
void removeStrayLabels(TClassClass& c);

// The points of a part value, x and y pairs (a lone last number is dropped).
using TPartPoints = std::vector<std::pair<int, int>>;
TPartPoints partPoints(const std::string& value);
std::string pointsValue(const TPartPoints& points);
// A coordinate typed into the point grid: negative or unreadable gives 0.
int typedCoordinate(const std::string& text);
// Only polygons gain or lose points, and never fewer than two.
bool canAddPoint(const std::string& kind);
bool canRemovePoint(const std::string& kind, int points);

// The font size steps of the code boxes: +2 while at most 50, -2 while above 9.
int largerFontSize(int size);
int smallerFontSize(int size);

// The question asked before code typed into is thrown away.
inline constexpr const char* kCodeModifiedQuestion =
    "El código ha sido modificado, se borrar los cambios.\r\n¿Desea continuar de todos modos? ";
inline constexpr const char* kCodeModifiedTitle = "ADVERTENCIA";

// Writes the lines (CR LF after each) through the atomic writer; false with
// the reason in `error` when it cannot.
bool writeCodeFile(const std::string& path, const std::vector<std::string>& lines, std::string& error);

}  // namespace kavrel
