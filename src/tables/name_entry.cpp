/*
 * Asks the player for a name for each finished game in a queue, one at a time from the front. Each
 * Step begins the front game with the keeper's default name if need be, turns presses or typing
 * into changes of name_ and cursor_, and draws again only when one of them changed or a new game
 * began. Finish saves the front game and takes it off the queue, after which the same Step begins
 * the next. Step needs a game waiting, so Standing has to be true before it is called.
 */
#include "tables/name_entry.h"

#include <cstring>

#include "gfx/compose.h"
#include "overlay/painter.h"
#include "overlay/texts.h"
#include "shell/input.h"
#include "tables/name_rules.h"
#include "tables/table_texts.h"

namespace pomute {

namespace {

constexpr int kCentre = OverlayLayer::Width / 2;
constexpr int kCell = 28;  // one letter of the name, at twice the font's size

// The pad's directions and buttons, as presses since the last look.
struct PadPress {
  bool Left = false, Right = false, Up = false, Down = false, Button1 = false, Button2 = false;
};

// Compares two readings, so a direction or button held through both counts as one press. A reading
// whose Result is not 0 gives no presses.
PadPress PressedOnPad(const JoystickReading& now, const JoystickReading& before) {
  PadPress p;
  if (now.Result != 0) return p;
  auto went = [](bool is, bool was) { return is && !was; };
  p.Left = went(now.X <= JoyLowThreshold, before.X <= JoyLowThreshold);
  p.Right = went(now.X >= JoyHighThreshold, before.X >= JoyHighThreshold);
  p.Up = went(now.Y <= JoyLowThreshold, before.Y <= JoyLowThreshold);
  p.Down = went(now.Y >= JoyHighThreshold, before.Y >= JoyHighThreshold);
  p.Button1 = went((now.Buttons & 1) != 0, (before.Buttons & 1) != 0);
  p.Button2 = went((now.Buttons & 2) != 0, (before.Buttons & 2) != 0);
  return p;
}

}  // namespace

NameEntry::NameEntry(TableKeeper& keeper, Language language, const BitmapFont& font)
    : keeper_(keeper), language_(language), font_(font) {}

void NameEntry::Ask(PendingEntry pending) { waiting_.push_back(std::move(pending)); }

// A name shorter than MaxNameLength starts the cursor just past its end, where Turn adds a letter;
// a full one starts it on its last letter, as there is no cell beyond.
void NameEntry::Begin() {
  begun_ = true;
  typing_ = false;
  name_ = keeper_.DefaultName();
  if (name_.size() > MaxNameLength) name_.resize(MaxNameLength);
  cursor_ = std::min(name_.size(), MaxNameLength - 1);
  padSeen_ = false;
}

// entered_ is told only when Save gave the game a place. Clearing begun_ is what makes Step begin
// the next game.
void NameEntry::Finish(const std::string& name) {
  const std::optional<size_t> place = keeper_.Save(std::move(waiting_.front()), name);
  waiting_.pop_front();
  begun_ = false;
  if (place && entered_) entered_(keeper_.DefaultName());
}

// Empties the queue without calling entered_, since the player entered none of these names.
void NameEntry::SaveWaiting() {
  while (!waiting_.empty()) {
    keeper_.Save(std::move(waiting_.front()), keeper_.DefaultName());
    waiting_.pop_front();
  }
  begun_ = false;
}

// Goes round NameLetters as a ring of 39: down from the space at 0 gives (-1 + 39) % 39 = 38, the
// underscore. A character not in the ring, such as a small letter, counts as the space, so up from
// it gives A.
void NameEntry::Turn(int by) {
  constexpr int count = static_cast<int>(sizeof NameLetters - 1);
  if (cursor_ >= name_.size()) name_.resize(cursor_ + 1, ' ');
  const char* at = std::strchr(NameLetters, name_[cursor_]);
  int index = at != nullptr && *at != '\0' ? static_cast<int>(at - NameLetters) : 0;
  index = ((index + by) % count + count) % count;
  name_[cursor_] = NameLetters[index];
}

const Screen& NameEntry::Step(const HostEvents& events, RunHost& host, const Screen& last, bool& fresh) {
  fresh = false;
  if (!begun_) {
    Begin();
    fresh = true;
  }
  const JoystickReading pad = host.QueryJoystick(0);
  // The first reading after Begin serves only as the one to compare with, so a button still held
  // from the game does not take the name at once.
  const PadPress onPad = padSeen_ ? PressedOnPad(pad, padBefore_) : PadPress{};
  padBefore_ = pad;
  padSeen_ = true;
  auto pressed = [&](GameKey key, bool padToo) { return events.Pressed(key) > 0 || padToo; };
  const bool left = pressed(GameKey::Left, onPad.Left), right = pressed(GameKey::Right, onPad.Right);
  const bool up = pressed(GameKey::Up, onPad.Up), down = pressed(GameKey::Down, onPad.Down);
  const bool take = pressed(GameKey::Button1, onPad.Button1), erase = pressed(GameKey::Button2, onPad.Button2);
  const std::string before = name_;
  const size_t cursorBefore = cursor_;
  if (events.Pressed(GameKey::Menu) > 0) {
    Finish(keeper_.DefaultName());
  } else {
    // Letters typed while no game key went down are the player's typing:
    // from then on every key types, Backspace erases and Enter takes it.
    if (!events.Typed.empty() && !typing_ && !(left || right || up || down || take || erase)) {
      typing_ = true;
      // Typing replaces the name offered: A typed over BOB gives A, not BOBA.
      name_.clear();
    }
    if (typing_) {
      for (const char c : events.Typed) {
        if (TableNameCharacter(c) && name_.size() < MaxNameLength) name_ += c;
      }
      for (int i = 0; i < events.Erased && !name_.empty(); ++i) name_.pop_back();
      cursor_ = std::min(name_.size(), MaxNameLength - 1);
      if (events.Entered) Finish(name_);
    } else {
      if (up) Turn(1);
      if (down) Turn(-1);
      if (left && cursor_ > 0) --cursor_;
      // The cursor may stand one past the end but no further: with BOB it reaches 3, so Turn never
      // has to fill a gap.
      if (right && cursor_ + 1 < MaxNameLength && cursor_ < name_.size()) ++cursor_;
      if (erase || events.Erased > 0) {
        // The letter before the cursor goes, or the one under it at the start.
        const size_t at = cursor_ > 0 && cursor_ >= name_.size() ? cursor_ - 1 : cursor_;
        if (at < name_.size()) name_.erase(at, 1);
        cursor_ = std::min(at, name_.size());
      }
      if (take || events.Entered) Finish(name_);
    }
  }
  if (Standing() && !begun_) {
    Begin();  // the next game waiting
    fresh = true;
  }
  if (Standing() && (fresh || name_ != before || cursor_ != cursorBefore)) {
    Draw(last);
    fresh = true;
  }
  return still_;
}

void NameEntry::Draw(const Screen& last) {
  const PendingEntry& pending = waiting_.front();
  layer_.Clear();
  const Painter paint{layer_, font_, &keys_};
  const int width = 600, top = 130, height = 236;
  paint.FramedPlate(kCentre - width / 2, top, width, height, PlateSolid, PlateEdge);
  paint.CentredText(kCentre, top + 12, SayWith(TableWords::EntryHeading, language_, std::to_string(pending.Place + 1)),
                    InkGold, 2);
  paint.CentredText(kCentre, top + 58,
                    std::string(ModeName(pending.Mode, language_)) + "   " +
                        EntryScoreText(pending.Mode, pending.Entry, language_),
                    InkWhite);
  paint.CentredText(kCentre, top + 84, SayTable(TableWords::EntryPrompt, language_), InkWhite);
  const int left = kCentre - static_cast<int>(MaxNameLength) * kCell / 2;
  const int nameTop = top + 110;
  for (size_t i = 0; i < MaxNameLength; ++i) {
    const int x = left + static_cast<int>(i) * kCell;
    const bool here = i == cursor_;
    paint.Plate(x + 3, nameTop + 2 * BitmapFont::Height + 2, kCell - 6, 3, here ? InkGold : PlateEdge);
    if (i < name_.size()) paint.CentredText(x + kCell / 2, nameTop, std::string(1, name_[i]), here ? InkGold : InkWhite, 2);
  }
  paint.CentredText(kCentre, top + 170, paint.Keyed(SayTable(TableWords::EntryKeys, language_), language_), InkWhite);
  paint.CentredText(kCentre, top + 196, SayTable(TableWords::EntryTyping, language_), InkWhite);
  // The game's picture goes in first, so that the plate lies over it.
  ComposeShown(last, still_.BackBuffer);
  LayOver(still_.BackBuffer, layer_);
}

}  // namespace pomute
