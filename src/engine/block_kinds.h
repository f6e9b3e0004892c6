// What each block kind does when the ball strikes it, the stage-cleared
// test, and the board drawing that runs the break countdowns.
#pragma once

#include <cstdint>

#include "shell/game.h"

namespace pomute {

// Kinds that need runs scored before they break: kind 18 needs 1 ... 21 needs 4.
constexpr int16_t FirstLockedKind = 18;
constexpr int16_t LastKind = 21;

// Frames a struck block takes to break.
constexpr int16_t BreakFrames = 10;

// Resolves at most one block hit and applies the struck block's effect to
// the board, the ball, the batter b and the scores; in the block-count mode
// every hit also counts one.
void HitBlock(Game& game, BatterRecord& b);

// 1 when no block that must go (kind 2 and the run-locked kinds) is left.
int16_t StageCleared(const GameState& s);

// Draws rows 0..rows-1 of the board onto the playfield and advances the
// break countdowns of those rows, emptying cells whose countdown runs out.
void DrawBoard(Game& game, int rows);

// The background whole and DrawBoard over it, as one: the same picture,
// drawn from the playfield's cache where the sheets allow it.
void DrawGroundAndBoard(Game& game, int rows);

}  // namespace pomute
