// What the player sets once and the game remembers between runs: the
// language, the window's size and fullscreen, the sound, the pointer, the
// game speed and the keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "audio/sound_settings.h"
#include "settings/key_bindings.h"

namespace pomute {

// The longest name a score table keeps.
constexpr size_t MaxTableNameLength = 10;

struct Settings {
  std::string Language;     // "ja" or "en"; empty: follow the locale
  int DemoIdle = 20;        // seconds of the title with nothing pressed before a demo; 0: never
  int Scale = 0;            // the window: 768 x 512 times this (1 to 8); 0 (auto): as large as the display has room for
  bool Fit = false;         // fullscreen: the largest size that fits, not only whole multiples
  bool WholeMultiples = false;  // fullscreen: whole multiples only (fit = whole), however little they fill
  bool Fullscreen = false;
  SoundSettings Sound;
  int16_t Speed = 100;      // the game speed assist: 100, 85, 70 or 55 per cent
  // The mouse, or a finger on the picture, steers the batter; unset: only
  // on a touch screen.
  std::optional<bool> Pointer;
  KeyBindings Keys;
  PadBindings Pad;
  // The name a game that enters a score table offers first: the last one
  // entered.
  std::string TableName = "PLAYER";
  // The online score board: the server's address (empty: none), whether
  // games are offered to it, and the secret that proves the player's name
  // there (made at random once; never shown).
  std::string Server;
  bool Submit = true;
  std::string Secret;

  bool operator==(const Settings&) const = default;
};

}  // namespace pomute
