// The bot's pad: one byte per frame naming the keys held, the same six keys
// a player has (arrows, Z, X), in the bit order the input-script recorder
// uses (LEFT RIGHT UP DOWN Z X).
#pragma once

#include <cstdint>

namespace pomute::autoplay {

using Keys = uint8_t;

enum : Keys {
  KeyLeft = 1,
  KeyRight = 2,
  KeyUp = 4,
  KeyDown = 8,
  KeyZ = 16,
  KeyX = 32,
};

constexpr Keys NoKeys = 0;

}  // namespace pomute::autoplay
