// Input sampling: once per frame a driver turns the keyboard or, when one
// answers, the first joystick into the frame's PadState.
#pragma once

#include "shell/platform.h"
#include "shell/game_state.h"

namespace pomute {

// Direction code of a keypad layout: 5 + dx + 3 * dy.
enum : int16_t {
  DirUpLeft = 1, DirUp = 2, DirUpRight = 3,
  DirLeft = 4, DirNone = 5, DirRight = 6,
  DirDownLeft = 7, DirDown = 8, DirDownRight = 9,
};

// Axis readings at or beyond these thresholds count as pushed.
constexpr uint32_t JoyLowThreshold = 10000;
constexpr uint32_t JoyHighThreshold = 55535;

PadState ReadKeyboard(Platform& machine);
PadState ReadJoystick(Platform& machine);

// Chooses the source (the joystick whenever it answers) and stores the
// sample in s.Pad.
void SamplePad(GameState& s, Platform& machine);

}  // namespace pomute
