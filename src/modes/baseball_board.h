// The baseball game's board: a fresh deal of plain and play blocks for
// every half-inning, and what a struck block does for the side at bat.
#pragma once

#include <cstdint>

#include "shell/game.h"

namespace pomute {

// Rows of the board a half-inning is dealt into, drawn and played on.
constexpr int BaseballRows = 8;

// The kind a deal draw r (1..100) gives a cell: plays for 1..24 (single 7 %,
// double 3 %, triple 1 %, home run 1 %, walk 4 %, the two advances 4 % each),
// a plain block otherwise.
int16_t DealtKind(int r);

// Deals rows 0..7 afresh (rows outer, one random draw per cell) and clears
// both teams' bases; runs, other rows and break countdowns stay.
void DealHalfInningBoard(GameState& s);

// Resolves at most one block hit. A plain block breaks; a play block breaks
// and plays its play for `team`, and the panel shows the new runners and
// runs. Other kinds only turn the ball.
void HitBaseballBlock(Game& game, int16_t team);

}  // namespace pomute
