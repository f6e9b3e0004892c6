// Drawing the side-scroller's scene over the whole 768 x 512 picture: the
// repeating background moved with the world, the hero, the enemies and
// their shots in two animation frames, and the bat while he swings.
#pragma once

#include "gfx/playfield.h"
#include "gfx/sheets.h"
#include "gfx/surface.h"
#include "shell/game_state.h"

namespace pomute {

// The swing ticks for which a bat picture is drawn; later in the swing the
// bat is out of sight (its box still counts).
constexpr int16_t BatPictureTicks = 15;

// Advances the animation clock (the frame flips every 11th call) and draws
// the scene with the bat of swing tick swingTicks. With a `backdrop` (the
// screen's own, kept from frame to frame) the background is drawn through
// it; `shown` false draws nothing and only advances the clock.
void DrawScroller(GameState& s, const SpriteSheets& sheets, Surface& backBuffer, int16_t swingTicks,
                  RepeatingBackdrop* backdrop = nullptr, bool shown = true);

}  // namespace pomute
