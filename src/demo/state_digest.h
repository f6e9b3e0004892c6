// A digest of the game state: the state dump of the game's own names, with
// the frame limiter's clock readings left out (they follow the machine's
// clock, not the game), so that one game played on two machines, in the
// window or headless, gives one digest.
#pragma once

#include <cstdint>

#include "shell/game.h"

namespace pomute {

uint64_t StateDigest(const Game& game);

// The digest folded into 32 bits, for the checks a demo keeps on the way.
uint32_t ShortDigest(uint64_t digest);

}  // namespace pomute
