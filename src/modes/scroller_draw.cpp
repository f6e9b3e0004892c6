/*
 * Paints the scene back to front, so each layer covers the last: background, hero, actors, shots,
 * bat. Positions are taken as the step left them; only the animation clock changes here. Its frame
 * number, 0 or 1, picks the picture of actors and shots alike, and it advances even when nothing
 * is shown, so hidden frames still count.
 */
#include "modes/scroller_draw.h"

#include "gfx/draw.h"
#include "modes/scroller_hero.h"
#include "modes/scroller_world.h"

namespace pomute {

namespace {

void StepAnimationClock(ScrollerFrameState& f) {
  if (f.AnimDivider < 10) {
    ++f.AnimDivider;
  } else {
    f.AnimFrame = static_cast<int16_t>(1 - f.AnimFrame);
    f.AnimDivider = 0;
  }
}

// The tile repeats every 768 pixels: its columns from ScrollX mod 768 on
// fill the left of the view, the columns before them the rest.
void DrawBackground(const GameState& s, const Surface& tile, Surface& back, RepeatingBackdrop* backdrop) {
  // With ScrollX 1000, m is 232: tile columns 232 to 767 go to x 0, columns 0 to 231 to x 536.
  const int m = s.ScrollX % ViewWidth;
  if (backdrop != nullptr && m >= 0 && RepeatingBackdrop::Usable(tile) && back.Width() == ViewWidth &&
      back.Height() == RepeatingBackdrop::Height) {
    backdrop->Draw(back, tile, m);
    return;
  }
  Blit(back, ViewWidth - m, 0, m, 512, tile, 0, 0, RasterOp::Copy);
  Blit(back, 0, 0, ViewWidth - m, 512, tile, m, 0, RasterOp::Copy);
}

}  // namespace

void DrawScroller(GameState& s, const SpriteSheets& sheets, Surface& back, int16_t swingTicks,
                  RepeatingBackdrop* backdrop, bool shown) {
  ScrollerFrameState& f = s.RunScrollerMode;
  StepAnimationClock(f);
  if (!shown) return;
  DrawBackground(s, sheets.Picscrollbmp, back, backdrop);

  const Surface& chars = sheets.Piccharbmp[0];
  const Surface& charMask = sheets.Piccharbmp[1];
  DrawMasked(back, HeroScreenX, s.HeroTop, 32, 32, chars, charMask, s.Swinging == 1 ? 32 : 0, 0,
             32, 32);

  for (const ActorRecord& a : s.Actors) {
    if (a.Kind == 0 || a.ScreenY == 0) continue;
    // Two pictures per kind stand side by side: kind 2 in frame 1 starts at 128 + 32 + 288 = 448.
    const int32_t sx = 64 * a.Kind + 32 * f.AnimFrame + 288;
    DrawMasked(back, a.ScreenX, a.ScreenY, ActorSize, ActorSize, chars, charMask, sx, 0,
               ActorSize, ActorSize);
  }

  for (const ActorRecord& a : s.Actors) {
    if (a.ShotActive != 1) continue;
    DrawMasked(back, a.ShotScreenX, a.ShotScreenY, ShotSize, ShotSize, sheets.Picballbmp[0],
               sheets.Picballbmp[1], 16 * f.AnimFrame, 0, ShotSize, ShotSize);
  }

  // Bat phases 2, 1, 0 over the first 15 ticks, each lower by 8 pixels.
  if (s.Swinging == 1 && swingTicks >= 0 && swingTicks < BatPictureTicks) {
    // Tick 7 gives q 1: the picture at sheet x 32, drawn level with HeroTop.
    const int q = swingTicks / 5;
    DrawMasked(back, HeroScreenX + 32, s.HeroTop - 8 + 8 * q, 32, 32, chars, charMask, 64 - 32 * q,
               32, 32, 32);
  }
}

}  // namespace pomute
