// Composing the window's picture straight into pixels that are not ours:
// the back buffer with the status panel over it and the overlay, if any,
// over both, each pixel drawn as a scale x scale square, into any 32-bit
// 0x00RRGGBB target (a window's own pixels, a locked texture). Saves
// composing into a picture of our own and copying that again.
#pragma once

#include <cstddef>

#include "gfx/overlay_layer.h"
#include "gfx/screen.h"

namespace pomute {

// Writes the presented picture, scaled by `scale` (1 or more), into the
// 768 * scale x 512 * scale rectangle whose top-left pixel is `target`;
// rows lie `pitchPixels` pixels apart.
void ComposeInto(const Screen& screen, Pixel* target, std::ptrdiff_t pitchPixels, int scale);

// The presented picture, overlay and all, into out (made 768 x 512).
void ComposeShown(const Screen& screen, Surface& out);

// Lays `layer` over `picture` (768 x 512) in place.
void LayOver(Surface& picture, const OverlayLayer& layer);

// Whether any box of the layer covers row y, and laying row y of the layer
// over one 768-pixel row of the picture: for those who compose row by row.
bool RowCovered(const OverlayLayer& layer, int y);
void LayRowOver(Pixel* row, const OverlayLayer& layer, int y);

}  // namespace pomute
