// The browser names keys by where they sit (KeyboardEvent.code: "KeyZ",
// "ArrowLeft", "Numpad4"); the settings file by SDL's names ("Z", "Left",
// "Keypad 4"). This turns the one into the other for the keys a player is
// likely to bind.
#pragma once

#include <string>

namespace pomute {

// The browser's code of the key SDL names `name` (case aside), or empty
// for a name it does not know.
std::string BrowserKeyCode(const std::string& name);

}  // namespace pomute
