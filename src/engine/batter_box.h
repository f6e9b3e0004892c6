// The batter's box: the 32 x 32 bat zone whose corner is (X, Y).
#pragma once

#include "shell/game_state.h"

namespace pomute {

// Brings Right and Bottom up to date with X and Y.
inline void UpdateBatterBox(BatterRecord& b) {
  b.Right = static_cast<int16_t>(b.X + 32);
  b.Bottom = static_cast<int16_t>(b.Y + 32);
}

}  // namespace pomute
