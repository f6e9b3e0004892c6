// The ball: its edges, outline cells and probe cells, its heading, its move
// in one frame with the send-back and shake-loose safeguards after a block
// hit, and its rebounds off the side walls and the top.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace pomute {

// Pi as the game's headings use it.
constexpr double GamePi = 3.1415926535;

// The most random tries the shake-loose makes before it gives up and puts
// the ball on a free spot it looks for itself.
constexpr int ShakeLooseTries = 100000;

// Recomputes b's edges, outline cells and clamped probes from its X and Y.
void ComputeBallCells(BallRecord& b);

// Brings Ball.Angle into [0, 360) with one correction.
void NormalizeAngle(GameState& s);

// Moves the ball one frame: re-aims when the heading changed (sending the
// ball back out of a block it would stay in, shaking it loose after ten
// such send-backs in a row), then advances it Speed + 1 unit steps.
void MoveBall(GameState& s);

// Rebounds off the left, right and top walls. Returns 1 when the ball's top
// edge is below the playfield (lost), else 0.
int16_t BounceWalls(GameState& s);

}  // namespace pomute
