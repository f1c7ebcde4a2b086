/*
 * Pure rules for module preferences: whether forced generation is free and its value, and the
 * clamped picture size (a 30 by 140 figure gives 50 by 100).
 */
#include "desktop/logic/module_preferences.h"

#include <algorithm>

namespace kavrel {

TGenForceState genForceState(bool noInputsMod, bool byLinks, bool force) {
  const bool free = noInputsMod && byLinks;
  return {free ? force : true, free};
}

TPictureSize pictureTargetSize(int figureWidth, int figureHeight) {
  auto side = [](int s) { return std::max(std::min(s, 100), 50); };
  return {side(figureWidth), side(figureHeight)};
}

}  // namespace kavrel
