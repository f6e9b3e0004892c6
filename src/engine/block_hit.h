// Block hit resolution: the first block one of the ball's probes lies in,
// the side the ball met it from, the ball moved out of a block it sits deep
// in, its new heading with a one-degree jitter, and the hit recorded for
// the send-back check of the next move.
#pragma once

#include <optional>

#include "shell/game_state.h"

namespace pomute {

struct Cell {
  int Row = 0;
  int Col = 0;
};

// Finds at most one struck block (rows top to bottom, each row left to
// right) and turns the ball off it. Nothing is struck while StepReady is 0.
std::optional<Cell> ResolveBlockHit(GameState& s);

}  // namespace pomute
