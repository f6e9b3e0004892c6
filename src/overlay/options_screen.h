// The options screen: a list of rows, each a setting the player changes in
// place (the language, the sound, the window, the demo's idle time, each
// key and pad button, a reset to the defaults). It stands between two
// frames, as the pause does, so nothing of the game moves meanwhile and
// no recording holds it; the run shows it and hands it what the player
// pressed. A new setting is one more row in OptionRows().
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "overlay/painter.h"
#include "overlay/texts.h"
#include "settings/settings.h"

namespace pomute {

// What the player pressed since the screen last looked.
struct OptionsInput {
  bool Up = false, Down = false, Left = false, Right = false;
  bool Choose = false;  // the bunt key, the pad's bunt button
  bool Back = false;    // the menu key
  std::vector<std::string> Keys;        // every key that went down, by SDL's name
  std::vector<std::string> PadButtons;  // every pad button that went down, by SDL's name
};

enum class OptionKind {
  Choice,     // left and right (or the bunt key) step through its values
  Key,        // the bunt key, then the new key
  PadButton,  // the bunt key, then the pad's new button
  Reset,      // the bunt key, then the bunt key again to confirm
};

struct OptionRow {
  Words Label;
  OptionKind Kind;
  int Which = 0;  // a key row's GameKey, a pad row's PadKey
  // A choice: its value as the row shows it, and the setting one step to
  // the left (-1) or to the right (+1), at either end staying there.
  std::string (*Value)(const Settings&, Language) = nullptr;
  void (*Step)(Settings&, int step) = nullptr;
};

const std::vector<OptionRow>& OptionRows();

class OptionsScreen {
 public:
  enum class Waiting { Nothing, Key, PadButton, ResetAnswer };

  explicit OptionsScreen(Settings settings) : settings_(std::move(settings)) {}

  // Takes what the player pressed; false once the menu key closes the screen.
  bool Take(const OptionsInput& in);

  const Settings& Now() const { return settings_; }
  // Whether the settings changed since the last call (each change is
  // written at once), and whether a sound setting did (a cue lets the
  // player hear it).
  bool TakeChanged() { return std::exchange(changed_, false); }
  bool TakeSoundChanged() { return std::exchange(soundChanged_, false); }

  int Row() const { return row_; }
  Waiting Waits() const { return waiting_; }
  // The key last refused because another game key has it, or empty.
  const std::string& Refused() const { return refused_; }

  // The whole screen over the picture, in the language given.
  void Draw(const Painter& paint, Language language) const;

 private:
  void Change(const Settings& changed);
  void TakeKey(const OptionRow& row, const std::string& key);
  void TakePadButton(const OptionRow& row, const std::string& button);

  Settings settings_;
  int row_ = 0;
  Waiting waiting_ = Waiting::Nothing;
  std::string refused_;
  bool changed_ = false;
  bool soundChanged_ = false;
};

}  // namespace pomute
