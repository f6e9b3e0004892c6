// The drawing primitives every screen is made of: masked and scaled
// sprites, right-aligned numbers, and banners that shake in from both sides.
#pragma once

#include <cstdint>

#include "gfx/sheets.h"
#include "gfx/surface.h"
#include "shell/game_state.h"

namespace pomute {

// Draws the rectangle (sx, sy, sw, sh) of a sheet pair transparently into
// (dx, dy, dw, dh) of target, scaled when the sizes differ: the mask ANDed
// first, the sheet ORed over it.
void DrawMasked(Surface& target, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                const Surface& sheet, const Surface& mask, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh);

// Draws value right-aligned in at most `digits` cells of w x h, the units
// digit in the cell at x + (digits - 1) * w, without leading zeros.
void DrawNumber(Surface& target, const SpriteSheets& sheets, int16_t x, int16_t y, int16_t w,
                int16_t h, int32_t value, int32_t digits);

// Draws the rectangle (sx, sy, w, h) of a sheet pair at (x, y) on the back
// buffer with its even rows shifted left and its odd rows right, the shift
// closing by one pixel per call. A shake starts with offsets of `shift`.
void DrawShaken(ShakeState& shake, Surface& backBuffer, int32_t x, int32_t y, int32_t w,
                int32_t h, const Surface& sheet, const Surface& mask, int32_t sx, int32_t sy,
                int32_t shift);

// A banner from the value sheet at (rx, 0), w x 32, drawn at (px, py):
// shaking in while counter <= 32, standing still afterwards.
void DrawBanner(ShakeState& shake, Surface& backBuffer, const SpriteSheets& sheets,
                int32_t counter, int32_t rx, int32_t w, int32_t px, int32_t py);

}  // namespace pomute
