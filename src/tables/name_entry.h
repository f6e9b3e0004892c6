// Asking the player for the name a game enters its table under, between
// two frames of the game (nothing of it moves, and no recording holds the
// keys pressed here), over the picture the game left: arcade-style, up and
// down turn the letter at the cursor, left and right move it, the first
// button takes the name and the second erases; or typing at the keyboard,
// Backspace and Enter. Esc takes the name offered first (the last one
// entered). The game is then saved into its table under that name.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "gfx/overlay_layer.h"
#include "gfx/screen.h"
#include "overlay/bitmap_font.h"
#include "overlay/language.h"
#include "run/interlude.h"
#include "tables/table_keeper.h"

namespace pomute {

// The letters up and down turn through, in order: every one a table name
// character, so that the name entered is one the online board takes.
constexpr char NameLetters[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";

class NameEntry final : public Interlude {
 public:
  NameEntry(TableKeeper& keeper, Language language, const BitmapFont& font);

  // A game to ask the name of (the keeper's AskNamesThrough): asked at
  // once, or after the ones already waiting.
  void Ask(PendingEntry pending);
  // Told of each name entered (to remember it in the settings).
  void TellNamesTo(std::function<void(const std::string&)> entered) { entered_ = std::move(entered); }

  // Saves every game still waiting under the name offered first (the
  // run ends before they were asked).
  void SaveWaiting();

  bool Standing() const override { return !waiting_.empty(); }
  void NameKeys(const KeyLabels& labels) override { keys_ = labels; }
  const Screen& Step(const HostEvents& events, RunHost& host, const Screen& last, bool& fresh) override;

  // What the entry holds now, and where its cursor stands.
  const std::string& Name() const { return name_; }
  size_t Cursor() const { return cursor_; }

 private:
  void Begin();
  void Finish(const std::string& name);
  void Turn(int by);
  void Draw(const Screen& last);

  TableKeeper& keeper_;
  Language language_;
  const BitmapFont& font_;
  KeyLabels keys_;
  std::deque<PendingEntry> waiting_;
  std::function<void(const std::string&)> entered_;
  std::string name_;
  size_t cursor_ = 0;
  bool typing_ = false;     // the player typed: the keys' letters are his
  bool begun_ = false;      // the first game waiting is being asked
  JoystickReading padBefore_;
  bool padSeen_ = false;
  OverlayLayer layer_;
  Screen still_;
};

}  // namespace pomute
