// The keys the overlay answers to, read in one place: Esc (the menu) and
// F1 (the help) on every frame of a game, and while a menu or the help
// stands over the game, the pad as the game reads it (the arrows and Z, or
// the first joystick's stick and button 1). They are read through the
// machine like the game's own keys, so recordings keep them and replays
// meet them on the same frames.
#pragma once

#include <vector>

#include "shell/platform.h"

namespace pomute {

struct OverlayKeys {
  bool Menu = false;  // Esc
  bool Help = false;  // F1
  bool Up = false, Down = false, Left = false, Right = false;
  bool Choose = false;  // Z or button 1
  bool ButtonHeld = false;
};

// Esc and F1 alone.
OverlayKeys ReadMenuKeys(Platform& machine);

// Esc, F1 and the pad.
OverlayKeys ReadAllKeys(Platform& machine);

// Keys that went down since `before`.
OverlayKeys Pressed(const OverlayKeys& now, const OverlayKeys& before);

// What a paused window hands the game, as the keys held on the frames
// after the pause (one list a frame), when the player leaves from there:
// Esc opens the menu, down moves to "タイトルへ" and Z chooses it, each let
// go in between; or F1 opens the help.
inline std::vector<std::vector<int>> KeysThatLeaveThroughTheMenu() {
  return {{VkEscape}, {}, {VkDown}, {}, {VkZ}};
}
inline std::vector<std::vector<int>> KeysThatOpenTheHelp() { return {{VkF1}}; }

}  // namespace pomute
