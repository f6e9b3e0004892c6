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

// SDL's name of the key the browser's code names ("KeyZ": "Z",
// "ArrowLeft": "Left", "Numpad4": "Keypad 4"), or empty for a code it
// does not know.
std::string SdlKeyName(const std::string& code);

}  // namespace pomute
