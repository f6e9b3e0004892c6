#include "shell/input.h"

namespace pomute {

namespace {
bool Held(Platform& machine, int vk) { return machine.KeyState(vk) < 0; }
}  // namespace

PadState ReadKeyboard(Platform& machine) {
  int direction = DirNone;
  if (Held(machine, VkRight)) direction += 1;
  if (Held(machine, VkLeft)) direction -= 1;
  if (Held(machine, VkDown)) direction += 3;
  if (Held(machine, VkUp)) direction -= 3;
  int16_t button = 0;
  if (Held(machine, VkZ)) {
    button = 1;
  } else if (Held(machine, VkX)) {
    button = 2;
  }
  return PadState{button, static_cast<int16_t>(direction)};
}

PadState ReadJoystick(Platform& machine) {
  const JoystickReading joy = machine.QueryJoystick(0);
  int direction = DirNone;
  if (joy.X >= JoyHighThreshold) {
    direction += 1;
  } else if (joy.X <= JoyLowThreshold) {
    direction -= 1;
  }
  if (joy.Y >= JoyHighThreshold) {
    direction += 3;
  } else if (joy.Y <= JoyLowThreshold) {
    direction -= 3;
  }
  // The mask is kept as the low 16 bits; a mask with button 16 held shows
  // as a negative Button, which no game rule treats as a press.
  const auto button = static_cast<int16_t>(static_cast<uint16_t>(joy.Buttons & 0xFFFFu));
  return PadState{button, static_cast<int16_t>(direction)};
}

void SamplePad(GameState& s, Platform& machine) {
  const auto result = static_cast<int16_t>(static_cast<uint16_t>(machine.QueryJoystick(0).Result));
  s.Pad = (result == 0) ? ReadJoystick(machine) : ReadKeyboard(machine);
}

}  // namespace pomute
