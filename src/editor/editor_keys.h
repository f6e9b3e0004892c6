// The editor's keys, the same in the window and in the page: each front
// end names the key pressed, and what it does to the editor is decided
// here. What a key asks of the front end itself (test play, the bot check,
// leaving for the title) comes back to it.
#pragma once

#include "editor/editor.h"

namespace pomute::editor {

enum class EditorKey {
  Left, Right, Up, Down,
  Z, X, C, V, S, Y,
  LeftBracket, RightBracket,
  PageUp, PageDown, Tab,
  F1, F5, F6, Escape,
  Other,
};

struct KeyPress {
  EditorKey Key = EditorKey::Other;
  bool Ctrl = false;
  bool Shift = false;
  bool Repeat = false;  // the key held down, repeating
};

enum class KeyAsk {
  Nothing,
  TestPlay,  // F5: play the open board
  BotCheck,  // F6: the bot plays it
  Leave,     // Esc in an editor opened from the title: back there
};

// Does what the key does to `ed`; `help` is whether the help stands over
// the board (F1 shows and hides it, Esc hides it, any other key hides it
// and does what it does). `fromTitle`: Esc, the help put away, leaves.
KeyAsk PressKey(Editor& ed, bool& help, bool fromTitle, const KeyPress& press);

}  // namespace pomute::editor
