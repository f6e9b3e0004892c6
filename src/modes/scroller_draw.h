// Drawing the side-scroller's scene over the whole 768 x 512 picture: the
// repeating background moved with the world, the hero, the enemies and
// their shots in two animation frames, and the bat while he swings.
#pragma once

#include "gfx/sheets.h"
#include "gfx/surface.h"
#include "shell/game_state.h"

namespace pomute {

// The swing ticks for which a bat picture is drawn; later in the swing the
// bat is out of sight (its box still counts).
constexpr int16_t BatPictureTicks = 15;

// Advances the animation clock (the frame flips every 11th call) and draws
// the scene with the bat of swing tick swingTicks.
void DrawScroller(GameState& s, const SpriteSheets& sheets, Surface& backBuffer,
                  int16_t swingTicks);

}  // namespace pomute
