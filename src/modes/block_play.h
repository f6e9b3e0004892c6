// What the block-breaking modes share: putting batter and ball at their
// start places for a new round, and drawing the ball and the batter.
#pragma once

#include <cstdint>

#include "shell/game.h"

namespace pomute {

// Batter to (256, 456) and the ball resting on the bat at (264, 456), to be
// aimed afresh when it is served.
void PutBatterAndBallBack(GameState& s);

// Batter to (256, 456) with his trail, the ball resting on the bat at
// (264, 456), no swing or bunt, no pending hit, no break countdowns, and
// the status panel shown.
void ResetRound(Game& game);

// Advances the ball's animation counter (0..19) and draws the ball at its
// rounded position.
void DrawBall(Game& game, int16_t& ballFrame);

// The batter's body: bunting, swinging or at rest.
void DrawBatterBody(Game& game);

// The bat: held for a bunt, or at the phase of the swing; none at rest.
void DrawBat(Game& game);

}  // namespace pomute
