// The baseball plays the event blocks carry, applied to one team's bases,
// and the rule that ends a baseball game.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace pomute {

// Plays event 1..7 (single, double, triple, home run, walk, advance, advance
// with the batter raised 10 pixels) on the bases of Teams[team] and adds the
// runs that reached home. Other events and teams change nothing.
void AdvanceRunners(GameState& s, int16_t team, int16_t event);

// After half-inning `half` (0 top, 1 bottom) of inning `inning`: 0 while
// the game goes on, 1 when team 0 has won, 2 when team 1 has won.
int16_t DecideWinner(const GameState& s, int16_t half, int16_t inning);

}  // namespace pomute
