/*
 * Builds sprites, numbers and banners from blits that pair a mask with a sheet. Numbers and
 * resting banners go through DrawMasked, while a moving banner is drawn row by row with offsets
 * kept in ShakeState between calls.
 */
#include "gfx/draw.h"

namespace pomute {

void DrawMasked(Surface& target, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                const Surface& sheet, const Surface& mask, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh) {
  // The AND clears the sprite's shape and keeps the target where the mask is all ones; the OR then
  // fills the hole. In the other order the mask would wipe out the sprite.
  StretchBlit(target, dx, dy, dw, dh, mask, sx, sy, sw, sh, RasterOp::And);
  StretchBlit(target, dx, dy, dw, dh, sheet, sx, sy, sw, sh, RasterOp::Or);
}

void DrawNumber(Surface& target, const SpriteSheets& sheets, int16_t x, int16_t y, int16_t w,
                int16_t h, int32_t value, int32_t digits) {
  const auto& sheet = sheets.Picvaluebmp[0];
  const auto& mask = sheets.Picvaluebmp[1];
  const int64_t rightmost = static_cast<int64_t>(x) + static_cast<int64_t>(digits - 1) * w;
  int32_t v = value;
  int32_t i = 0;
  // Testing at the end lets 0 draw one digit. With digits 3, 1234 shows as 234. The value must not
  // be negative, or the remainder would select a column left of the sheet.
  do {
    const int32_t d = v % 10;
    DrawMasked(target, static_cast<int32_t>(rightmost - static_cast<int64_t>(i) * w), y, w, h,
               sheet, mask, 32 * d, 0, 32, 32);
    v /= 10;
    ++i;
  } while (v != 0 && i != digits);
}

void DrawShaken(ShakeState& shake, Surface& backBuffer, int32_t x, int32_t y, int32_t w,
                int32_t h, const Surface& sheet, const Surface& mask, int32_t sx, int32_t sy,
                int32_t shift) {
  // Moving before drawing means a shift of 32 shows offsets -31 and 31 first and 0 on the 32nd
  // call, which clears Active; another call would start a new shake.
  if (shake.Active == 0) {
    shake.ShiftA = -shift;
    shake.ShiftB = shift;
    shake.Active = 1;
  }
  if (shake.ShiftA < 0) {
    ++shake.ShiftA;
    --shake.ShiftB;
  }
  for (int32_t i = 0; i < h; ++i) {
    const int32_t offset = (i % 2 == 0) ? shake.ShiftA : shake.ShiftB;
    Blit(backBuffer, x + offset, y + i, w, 1, mask, sx, sy + i, RasterOp::And);
    Blit(backBuffer, x + offset, y + i, w, 1, sheet, sx, sy + i, RasterOp::Or);
  }
  if (shake.ShiftA == 0) shake.Active = 0;
}

void DrawBanner(ShakeState& shake, Surface& backBuffer, const SpriteSheets& sheets,
                int32_t counter, int32_t rx, int32_t w, int32_t px, int32_t py) {
  const auto& sheet = sheets.Picvaluebmp[0];
  const auto& mask = sheets.Picvaluebmp[1];
  if (counter <= 32) {
    DrawShaken(shake, backBuffer, px, py, w, 32, sheet, mask, rx, 0, 32);
  } else {
    DrawMasked(backBuffer, px, py, w, 32, sheet, mask, rx, 0, w, 32);
  }
}

}  // namespace pomute
