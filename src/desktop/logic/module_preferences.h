#pragma once

namespace kavrel {

// What "Forzar generación de módulos no enlazados." shows: forced on unless
// both "Generar primero módulos sin entradas." and "Generación guida por los
// links." are on, and only then can the user change it.
struct TGenForceState {
  bool checked = true;
  bool enabled = false;
  bool operator==(const TGenForceState&) const = default;
};
TGenForceState genForceState(bool noInputsMod, bool byLinks, bool force);

// The size a composed module's picture is drawn to from its figure's size:
// each side lowered to 100 and then raised to 50.
struct TPictureSize {
  int width = 0, height = 0;
  bool operator==(const TPictureSize&) const = default;
};
TPictureSize pictureTargetSize(int figureWidth, int figureHeight);

}  // namespace kavrel
