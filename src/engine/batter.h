// The batter of the block-breaking modes: walking (carrying the resting
// ball), rising, bunting and swinging, the bat-zone test, the strike, the
// strike cooldown, the after-image ring and the crush by the blocks.
#pragma once

#include <cstdint>

#include "engine/batter_box.h"
#include "shell/game_state.h"

namespace pomute {

// Walks Player left or right by 5 (the resting ball along), raises him by
// one while straight up and bunt are held with the ball in flight, and sets
// Bunting or SwingKind from the buttons.
void SteerBatter(GameState& s, const PadState& pad);

// One frame of b's swing: +6 (normal) or +12 (fast); the swing ends at 180.
void AdvanceSwing(BatterRecord& b);

// One frame of the strike cooldown: 1..29 counting up, then back to 0.
void AdvanceHitCooldown(BatterRecord& b);

// 1 when the ball touches or overlaps b's bat zone, else 0.
int16_t BallInBatZone(const GameState& s, const BatterRecord& b);

// A launch of the resting ball, a bunt back or a swing, then the speed.
void StrikeBall(GameState& s, BatterRecord& b);

// Writes Player.X into the after-image ring every third call.
void RecordTrail(GameState& s);

// Raises b one pixel every 21 calls; returns 1 when the blocks crush him
// (stage modes) or he has risen above y 396 (baseball), else 0.
int16_t RaiseBatter(GameState& s, BatterRecord& b);

}  // namespace pomute
