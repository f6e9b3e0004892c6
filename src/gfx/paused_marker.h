// The "一時停止" (paused) marker drawn over the last picture while the game
// is paused: white 16-dot glyphs of our own, doubled, on a dark plate
// centred on the playfield. In English it reads "PAUSED" on the same plate.
#pragma once

#include "gfx/surface.h"
#include "shell/language.h"

namespace pomute {

// The plate's place in the 768 x 512 picture.
struct MarkerBox {
  int X, Y, Width, Height;
};
MarkerBox PausedMarkerBox();

// Draws the marker into `picture` (clipped to it).
void DrawPausedMarker(Surface& picture, Language words = Language::Japanese);

}  // namespace pomute
