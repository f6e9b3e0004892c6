/*
 * Turns key and pad readings into plain flags, and compares two readings to find the keys that
 * have just gone down.
 */
#include "overlay/overlay_keys.h"

#include "shell/input.h"

namespace pomute {

OverlayKeys ReadMenuKeys(Platform& machine) {
  OverlayKeys k;
  k.Menu = machine.KeyState(VkEscape) < 0;
  k.Help = machine.KeyState(VkF1) < 0;
  return k;
}

OverlayKeys ReadAllKeys(Platform& machine) {
  OverlayKeys k = ReadMenuKeys(machine);
  // The same source as the game's own sample: the joystick whenever one
  // answers, the keyboard otherwise.
  const bool joystick = static_cast<int16_t>(machine.QueryJoystick(0).Result) == 0;
  const PadState pad = joystick ? ReadJoystick(machine) : ReadKeyboard(machine);
  // Directions run 1 to 9 in rows of three from the top left, with 5 as the centre: 6 gives dx 1
  // and dy 0, while 2 gives dx 0 and dy -1, which is up.
  const int dx = (pad.Direction - 1) % 3 - 1;
  const int dy = (pad.Direction - 1) / 3 - 1;
  k.Left = dx < 0;
  k.Right = dx > 0;
  k.Up = dy < 0;
  k.Down = dy > 0;
  k.Choose = (pad.Button & 1) != 0;
  // Any button counts as held, but only the lowest bit chooses.
  k.ButtonHeld = pad.Button != 0;
  return k;
}

OverlayKeys Pressed(const OverlayKeys& now, const OverlayKeys& before) {
  OverlayKeys k;
  k.Menu = now.Menu && !before.Menu;
  k.Help = now.Help && !before.Help;
  k.Up = now.Up && !before.Up;
  k.Down = now.Down && !before.Down;
  k.Left = now.Left && !before.Left;
  k.Right = now.Right && !before.Right;
  k.Choose = now.Choose && !before.Choose;
  k.ButtonHeld = now.ButtonHeld && !before.ButtonHeld;
  return k;
}

}  // namespace pomute
