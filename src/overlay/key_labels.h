// The names the overlay gives the keys a player has bound: every text that
// names a key names the one bound to it (and the gamepad's button while a
// pad is the input). A text marks where a key's name goes with the game
// key's name in braces: "{button1} バント" says "Z バント" with the
// defaults.
#pragma once

#include <string>

#include "overlay/language.h"
#include "settings/key_bindings.h"

namespace pomute {

struct KeyLabels {
  KeyBindings Keys;
  PadBindings Pad;
  bool PadIsInput = false;  // the game reads the pad, not the keyboard

  bool operator==(const KeyLabels&) const = default;
};

// How the overlay writes a key SDL names `name`: "Left" as "←" in Japanese
// and "Left" in English, "Escape" as "Esc", the rest as SDL names them.
std::string KeyLabel(const std::string& name, Language language);

// How it writes a pad button SDL names `name`: "a" as "A", "start" as
// "Start", "leftshoulder" as "LB"...
std::string PadButtonLabel(const std::string& name);

// `text` with each mark replaced by its key's name. The marks: {left},
// {right}, {up}, {down}, {button1}, {button2}, {pause}, {mute}, {help},
// {menu}, and {moves} (the four directions), {leftright}, {updown}. A game
// key bound to several keys is named by its first.
std::string WithKeys(const std::string& text, const KeyLabels& labels, Language language);

}  // namespace pomute
