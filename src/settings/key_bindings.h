// Which keyboard keys stand for which of the game's keys. Keys are named
// as SDL names them ("Left", "Z", "Space", "Keypad 4", "F1", "Escape"),
// case aside; the window turns the names into keys, the browser into its
// own key codes. A game key may have several keys; the keys it stands for
// are read by the game as that game key, so a recording replays the same
// under any binding.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace pomute {

// Sets, Editor, Tables and Daily are the title's: the board set in play,
// the board editor, the score tables and the day's game of the online board.
enum class GameKey { Left, Right, Up, Down, Button1, Button2, Pause, Mute, Help, Menu, Sets, Editor, Tables, Daily };
constexpr int GameKeyCount = 14;

struct KeyBindings {
  // For each game key, in the order above, the names of its keys.
  std::array<std::vector<std::string>, GameKeyCount> Keys = {{
      {"Left"}, {"Right"}, {"Up"}, {"Down"}, {"Z"}, {"X"}, {"P"}, {"M"}, {"F1"}, {"Escape"}, {"Tab"}, {"E"}, {"T"}, {"G"}}};

  const std::vector<std::string>& Of(GameKey key) const { return Keys[static_cast<size_t>(key)]; }
  std::vector<std::string>& Of(GameKey key) { return Keys[static_cast<size_t>(key)]; }

  bool operator==(const KeyBindings&) const = default;
};

// Which buttons of a gamepad (one SDL knows the layout of) stand for the
// game's two buttons and the pause, by SDL's names for them: "a", "b",
// "x", "y", "back", "start", "leftshoulder"...
enum class PadKey { Button1, Button2, Pause };
constexpr int PadKeyCount = 3;

struct PadBindings {
  std::array<std::string, PadKeyCount> Buttons = {{"a", "b", "start"}};

  const std::string& Of(PadKey key) const { return Buttons[static_cast<size_t>(key)]; }
  std::string& Of(PadKey key) { return Buttons[static_cast<size_t>(key)]; }

  bool operator==(const PadBindings&) const = default;
};

// Whether SDL has a gamepad button of this name (case aside).
bool KnownPadButton(const std::string& name);

// Where a button of that name sits in the browser's standard gamepad
// layout (0 south, 1 east, 2 west, 3 north, 4 and 5 the shoulders, 8 back,
// 9 start, 10 and 11 the sticks, 12 to 15 the d-pad, 16 the guide), or -1
// for one the layout has no place for.
int StandardPadButtonIndex(const std::string& name);

// The settings file's name of a pad key: "button1", "button2", "pause".
const char* PadKeyName(PadKey key);

// The settings file's name of a game key: "left", "button1", "menu"...
const char* GameKeyName(GameKey key);

// The game key the virtual key code stands for (see shell/platform.h),
// or false for a code that is none of the game's.
bool GameKeyOfVirtualKey(int virtualKey, GameKey& key);

// Whether two key names name the same key (SDL's names ignore case).
bool SameKeyName(const std::string& a, const std::string& b);

}  // namespace pomute
