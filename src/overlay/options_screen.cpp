/*
 * Lists the rows of settings, turns what the player pressed into changes of them, and paints the
 * rows with a line of help at the foot. Each look at the input goes through Take, which either
 * serves a wait already begun (a new key, a new pad button, the answer to the reset) or moves the
 * cursor and acts on the row it lands on. Changes are made on a copy of the settings and handed to
 * Change, which alone replaces them and raises the flags the caller collects. Draw reads the same
 * rows and the same waiting state and changes nothing.
 */
#include "overlay/options_screen.h"

#include <algorithm>
#include <array>

#include "overlay/key_labels.h"
#include "shell/game_speed.h"

namespace pomute {

namespace {

// Puts the number where the text has its first '#'; a text without one comes back as it is.
std::string WithNumber(Words words, Language language, int number) {
  std::string text = Say(words, language);
  const size_t hash = text.find('#');
  if (hash != std::string::npos) text.replace(hash, 1, std::to_string(number));
  return text;
}

std::string OnOff(bool on, Language language) { return Say(on ? Words::ValueOn : Words::ValueOff, language); }
// A two-valued setting has no ends: left and right both turn it over, so the step is ignored.
bool Flip(bool on, int) { return !on; }

// A value stepped through a fixed list, from the nearest one below it.
template <size_t N>
int Stepped(int value, const std::array<int, N>& values, int step) {
  // Finds the last entry not above the value; a value below the whole list counts as the first
  // entry. With the volumes, 45 gives the index of 40: a step right then goes to 50, a step left
  // to 40 rather than 30.
  size_t at = 0;
  while (at + 1 < N && values[at + 1] <= value) ++at;
  if (step < 0 && values[at] < value) return values[at];  // off the list: to the one below
  const auto next = static_cast<int>(at) + step;
  // The clamp keeps a step at either end where it is, and brings a value beyond the list back in:
  // 150 stepped right gives 100.
  return values[static_cast<size_t>(std::clamp(next, 0, static_cast<int>(N) - 1))];
}

// Stepped needs both lists in ascending order.
constexpr std::array<int, 11> kVolumes = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr std::array<int, 7> kIdleSeconds = {0, 10, 20, 30, 60, 120, 300};

// Names every key bound to the game key, in their stored order: Escape and M read "Esc, M".
std::string Joined(const std::vector<std::string>& names, Language language) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + KeyLabel(name, language);
  return joined;
}

// Which is also the index into the settings' array of keys (for a pad row, of buttons), so the
// enums have to keep the order of those arrays. Value and Step stay null in these rows.
OptionRow KeyRow(Words label, GameKey key) { return {label, OptionKind::Key, static_cast<int>(key)}; }
OptionRow PadRow(Words label, PadKey key) { return {label, OptionKind::PadButton, static_cast<int>(key)}; }

// The rows the screen shows at once; a longer list scrolls.
constexpr int kShownRows = 19;
// Nineteen rows of 21 from y 52 end at 451. More or taller rows must still end above the foot's
// plate, which starts 40 above the bottom.
constexpr int kRowHeight = 21;
constexpr int kTop = 52;

}  // namespace

// Built once, on the first call, and not changed after, so references to its rows stay good. The
// order here is the order on the screen, and the cursor is an index into it.
const std::vector<OptionRow>& OptionRows() {
  static const std::vector<OptionRow> rows = {
      {Words::OptLanguage, OptionKind::Choice, 0,
       [](const Settings& s, Language l) -> std::string {
         if (s.Language == "ja") return Say(Words::ValueJapanese, l);
         if (s.Language == "en") return Say(Words::ValueEnglish, l);
         return Say(Words::ValueAuto, l);
       },
       [](Settings& s, int step) {
         static const std::array<const char*, 3> order = {"", "ja", "en"};
         // A value that is neither "ja" nor "en" counts as auto, as it does where the row shows
         // it.
         int at = s.Language == "ja" ? 1 : s.Language == "en" ? 2 : 0;
         at = std::clamp(at + step, 0, 2);
         s.Language = order[static_cast<size_t>(at)];
       }},
      {Words::OptVolume, OptionKind::Choice, 0,
       [](const Settings& s, Language) { return std::to_string(s.Sound.Volume); },
       [](Settings& s, int step) { s.Sound.Volume = Stepped(s.Sound.Volume, kVolumes, step); }},
      {Words::OptMusicVolume, OptionKind::Choice, 0,
       [](const Settings& s, Language) { return std::to_string(s.Sound.MusicVolume); },
       [](Settings& s, int step) { s.Sound.MusicVolume = Stepped(s.Sound.MusicVolume, kVolumes, step); }},
      {Words::OptMute, OptionKind::Choice, 0, [](const Settings& s, Language l) { return OnOff(s.Sound.Muted, l); },
       [](Settings& s, int step) { s.Sound.Muted = Flip(s.Sound.Muted, step); }},
      {Words::OptScale, OptionKind::Choice, 0,
       [](const Settings& s, Language l) -> std::string {
         if (s.Scale == 0) return Say(Words::ValueAuto, l);  // as large as the display has room for
         return WithNumber(Words::ValueScale, l, s.Scale);
       },
       [](Settings& s, int step) { s.Scale = std::clamp(s.Scale + step, 0, 8); }},
      {Words::OptFullscreen, OptionKind::Choice, 0,
       [](const Settings& s, Language l) { return OnOff(s.Fullscreen, l); },
       [](Settings& s, int step) { s.Fullscreen = Flip(s.Fullscreen, step); }},
      {Words::OptFullscreenSize, OptionKind::Choice, 0,
       [](const Settings& s, Language l) -> std::string {
         // Fit outranks WholeMultiples when both are set, here and in the step below; a step
         // leaves at most one of them set.
         if (s.Fit) return Say(Words::ValueFill, l);
         return Say(s.WholeMultiples ? Words::ValueWholeMultiples : Words::ValueAuto, l);
       },
       [](Settings& s, int step) {
         // Auto (whole multiples where they fill enough), whole multiples
         // only, fill the screen.
         const int at = s.Fit ? 2 : s.WholeMultiples ? 1 : 0;
         const int next = std::clamp(at + step, 0, 2);
         s.Fit = next == 2;
         s.WholeMultiples = next == 1;
       }},
      {Words::OptDemoIdle, OptionKind::Choice, 0,
       [](const Settings& s, Language l) -> std::string {
         if (s.DemoIdle == 0) return Say(Words::ValueNever, l);
         return WithNumber(Words::ValueSeconds, l, s.DemoIdle);
       },
       [](Settings& s, int step) { s.DemoIdle = Stepped(s.DemoIdle, kIdleSeconds, step); }},
      {Words::OptSpeed, OptionKind::Choice, 0,
       [](const Settings& s, Language) { return std::to_string(s.Speed) + " %"; },
       [](Settings& s, int step) {
         // From the rules' pace down, as the list of speeds runs.
         constexpr int count = static_cast<int>(std::size(GameSpeeds));
         // A speed that is not in the list ends up counted as the last entry.
         int at = 0;
         while (at + 1 < count && GameSpeeds[at] != s.Speed) ++at;
         // The step is subtracted because the list runs downwards: right goes towards its start,
         // the faster end.
         s.Speed = GameSpeeds[std::clamp(at - step, 0, count - 1)];
       }},
      {Words::OptPointer, OptionKind::Choice, 0,
       [](const Settings& s, Language l) -> std::string {
         if (!s.Pointer) return Say(Words::ValueAuto, l);
         return OnOff(*s.Pointer, l);
       },
       [](Settings& s, int step) {
         // Auto, on, off.
         const int at = !s.Pointer ? 0 : *s.Pointer ? 1 : 2;
         const int next = std::clamp(at + step, 0, 2);
         if (next == 0) {
           s.Pointer.reset();
         } else {
           s.Pointer = next == 1;
         }
       }},
      KeyRow(Words::OptKeyLeft, GameKey::Left),
      KeyRow(Words::OptKeyRight, GameKey::Right),
      KeyRow(Words::OptKeyUp, GameKey::Up),
      KeyRow(Words::OptKeyDown, GameKey::Down),
      KeyRow(Words::OptKeyButton1, GameKey::Button1),
      KeyRow(Words::OptKeyButton2, GameKey::Button2),
      KeyRow(Words::OptKeyPause, GameKey::Pause),
      KeyRow(Words::OptKeyMute, GameKey::Mute),
      KeyRow(Words::OptKeyHelp, GameKey::Help),
      KeyRow(Words::OptKeyMenu, GameKey::Menu),
      PadRow(Words::OptPadButton1, PadKey::Button1),
      PadRow(Words::OptPadButton2, PadKey::Button2),
      PadRow(Words::OptPadPause, PadKey::Pause),
      {Words::OptOnline, OptionKind::Choice, 0,
       [](const Settings& s, Language l) -> std::string {
         // Without a server in the settings file there is nothing to turn on.
         if (s.Server.empty()) return Say(Words::ValueOff, l);
         return OnOff(s.Submit, l);
       },
       [](Settings& s, int step) {
         // With no server the copy stays equal to the settings, so Change sees nothing to do.
         if (!s.Server.empty()) s.Submit = Flip(s.Submit, step);
       }},
      {Words::OptReset, OptionKind::Reset},
  };
  return rows;
}

bool OptionsScreen::Take(const OptionsInput& in) {
  const std::vector<OptionRow>& rows = OptionRows();
  // The row a wait was begun on: the cursor cannot move while one lasts, since each waiting case
  // returns before the moves below.
  const OptionRow& row = rows[static_cast<size_t>(row_)];
  const bool escape = std::any_of(in.Keys.begin(), in.Keys.end(),
                                  [](const std::string& key) { return SameKeyName(key, "Escape"); });
  switch (waiting_) {
    case Waiting::Key:
      // Esc gives up whatever the keys are, so the way out is never lost.
      if (escape) {
        waiting_ = Waiting::Nothing;
      } else if (!in.Keys.empty()) {
        // Only the first key of the look is tried; others that went down with it are dropped.
        TakeKey(row, in.Keys.front());
      }
      return true;
    case Waiting::PadButton:
      // The keyboard's menu key gives up here too. In the wait for a key it does not, as it may be
      // the very key the player wants to bind.
      if (escape || in.Back) {
        waiting_ = Waiting::Nothing;
      } else if (!in.PadButtons.empty()) {
        TakePadButton(row, in.PadButtons.front());
      }
      return true;
    case Waiting::ResetAnswer:
      // Other presses leave the question standing.
      if (in.Choose) {
        Settings reset;
        // The online name's secret is not a preference: losing it loses the name.
        reset.Secret = settings_.Secret;
        Change(reset);
        waiting_ = Waiting::Nothing;
      } else if (in.Back || escape) {
        waiting_ = Waiting::Nothing;
      }
      return true;
    case Waiting::Nothing:
      break;
  }
  // Reached only when nothing is waited for, so the menu key first ends a wait and closes the
  // screen on a later press.
  if (in.Back) return false;
  // A refusal left from a wait that was given up goes at the next look.
  refused_.clear();
  const int last = static_cast<int>(rows.size()) - 1;
  if (in.Up) row_ = std::max(0, row_ - 1);
  if (in.Down) row_ = std::min(last, row_ + 1);
  // Looked up again, because the cursor may just have moved: down and right in one look step the
  // lower row.
  const OptionRow& at = rows[static_cast<size_t>(row_)];
  switch (at.Kind) {
    case OptionKind::Choice:
      if (in.Left || in.Right || in.Choose) {
        Settings changed = settings_;
        // Left wins when several are pressed; the bunt key steps as right does, and stops at the
        // last value instead of going round.
        at.Step(changed, in.Left ? -1 : 1);
        Change(changed);
      }
      break;
    case OptionKind::Key:
      // The wait starts with the next look, so the press that chose the row is not itself taken as
      // the new key.
      if (in.Choose) waiting_ = Waiting::Key;
      break;
    case OptionKind::PadButton:
      if (in.Choose) waiting_ = Waiting::PadButton;
      break;
    case OptionKind::Reset:
      if (in.Choose) waiting_ = Waiting::ResetAnswer;
      break;
  }
  return true;
}

void OptionsScreen::Change(const Settings& changed) {
  // A step at the end of a list changes nothing, and then neither flag is raised.
  if (changed == settings_) return;
  // Must come before the assignment, which would make the two equal. The flag adds up over several
  // changes until TakeSoundChanged clears it.
  soundChanged_ = soundChanged_ || !(changed.Sound == settings_.Sound);
  settings_ = changed;
  changed_ = true;
}

void OptionsScreen::TakeKey(const OptionRow& row, const std::string& key) {
  const auto gameKey = static_cast<GameKey>(row.Which);
  // A key stands for one game key only: one another has is refused.
  for (int k = 0; k < GameKeyCount; ++k) {
    // The row's own keys are no conflict: pressing one of them again is accepted.
    if (k == row.Which) continue;
    const auto& names = settings_.Keys.Keys[static_cast<size_t>(k)];
    if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameKeyName(n, key); })) {
      // The wait goes on after a refusal, so another key can be pressed at once. Two game keys can
      // therefore swap only by way of a third, free key.
      refused_ = key;
      return;
    }
  }
  Settings changed = settings_;
  // The menu keeps Esc beside the new key, so the menu is always reached.
  if (gameKey == GameKey::Menu && !SameKeyName(key, "Escape")) {
    changed.Keys.Of(gameKey) = {"Escape", key};
  } else {
    // The new key replaces all the row had: one bound to two keys is left with one.
    changed.Keys.Of(gameKey) = {key};
  }
  Change(changed);
  refused_.clear();
  waiting_ = Waiting::Nothing;
}

void OptionsScreen::TakePadButton(const OptionRow& row, const std::string& button) {
  for (int k = 0; k < PadKeyCount; ++k) {
    // Same rule as for the keys, but a pad key has a single button, so one comparison does for
    // each.
    if (k != row.Which && SameKeyName(settings_.Pad.Buttons[static_cast<size_t>(k)], button)) {
      refused_ = button;
      return;
    }
  }
  Settings changed = settings_;
  changed.Pad.Buttons[static_cast<size_t>(row.Which)] = button;
  Change(changed);
  refused_.clear();
  waiting_ = Waiting::Nothing;
}

void OptionsScreen::Draw(const Painter& paint, Language language) const {
  const std::vector<OptionRow>& rows = OptionRows();
  // Twice, so that the picture beneath hardly shows through the rows.
  paint.Plate(0, 0, OverlayLayer::Width, OverlayLayer::Height, PlateSolid);
  paint.Plate(0, 0, OverlayLayer::Width, OverlayLayer::Height, PlateSolid);
  paint.Text(24, 10, Say(Words::OptionsTitle, language), InkGold, 2);
  const int count = static_cast<int>(rows.size());
  // Keeps the cursor on the tenth line shown, except near the ends. With 25 rows, row 12 puts row
  // 3 on top, and from row 15 on the top stays at row 6, so no empty lines follow the last row.
  const int first = std::clamp(row_ - kShownRows / 2, 0, std::max(0, count - kShownRows));
  for (int i = first; i < count && i < first + kShownRows; ++i) {
    const OptionRow& row = rows[static_cast<size_t>(i)];
    const int y = kTop + (i - first) * kRowHeight;
    const bool chosen = i == row_;
    if (chosen) paint.Plate(16, y - 1, OverlayLayer::Width - 32, kRowHeight - 1, InkGold);
    const Pixel ink = chosen ? InkDark : InkWhite;
    paint.Text(28, y, Say(row.Label, language), ink);
    std::string value;
    switch (row.Kind) {
      // Only choices have a Value to call; it is null in the other kinds.
      case OptionKind::Choice: value = "< " + row.Value(settings_, language) + " >"; break;
      case OptionKind::Key: value = Joined(settings_.Keys.Keys[static_cast<size_t>(row.Which)], language); break;
      case OptionKind::PadButton: value = PadButtonLabel(settings_.Pad.Buttons[static_cast<size_t>(row.Which)]); break;
      case OptionKind::Reset: break;
    }
    if (chosen && (waiting_ == Waiting::Key || waiting_ == Waiting::PadButton)) value = "...";
    paint.Text(400, y, value, ink);
  }
  // The foot: what the screen waits for, a key refused, or its keys.
  std::string foot;
  Pixel ink = InkWhite;
  // The order matters: a refusal leaves the wait on, so it has to be tested before the two prompts
  // or it would not be seen.
  if (waiting_ == Waiting::ResetAnswer) {
    foot = paint.Keyed(Say(Words::ResetAsk, language), language);
    ink = InkGold;
  } else if (!refused_.empty()) {
    foot = Say(Words::KeyTaken, language);
    // The kind of wait still standing tells whether the refused name is a pad button's or a key's.
    const std::string name = waiting_ == Waiting::PadButton ? PadButtonLabel(refused_) : KeyLabel(refused_, language);
    // KeyTaken needs its '#' in each language: unlike WithNumber, this does not check, and replace
    // throws when the position is npos.
    foot.replace(foot.find('#'), 1, name);
    ink = InkRed;
  } else if (waiting_ == Waiting::Key) {
    foot = Say(Words::PressNewKey, language);
    ink = InkGold;
  } else if (waiting_ == Waiting::PadButton) {
    foot = Say(Words::PressPadButton, language);
    ink = InkGold;
  } else {
    foot = paint.Keyed(Say(Words::OptionsKeys, language), language);
  }
  paint.FramedPlate(16, OverlayLayer::Height - 40, OverlayLayer::Width - 32, BitmapFont::Height + 12, PlateDim, PlateEdge);
  paint.CentredText(OverlayLayer::Width / 2, OverlayLayer::Height - 34, foot, ink);
}

}  // namespace pomute
