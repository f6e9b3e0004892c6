// The options screen's own rules, from the keys it is handed: binding a
// key or a pad button (Esc gives up; one another game key has is refused;
// the menu keeps Esc), the values a choice steps through, and a reset that
// asks first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay/options_screen.h"

namespace pomute {
namespace {

// Finds a row by what it does, so the tests need no change when rows are moved. Kind and number do
// not tell one choice from another, so those are found by label too; Count_ as the label matches
// any. If there is no such row the test is marked as failed, and 0 is returned only so that it can
// go on.
int RowOf(OptionKind kind, int which = 0, Words label = Words::Count_) {
  const auto& rows = OptionRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Kind == kind && rows[i].Which == which && (label == Words::Count_ || rows[i].Label == label))
      return static_cast<int>(i);
  }
  ADD_FAILURE() << "no such row";
  return 0;
}

OptionsInput Down() {
  OptionsInput in;
  in.Down = true;
  return in;
}
OptionsInput Choose() {
  OptionsInput in;
  in.Choose = true;
  return in;
}
OptionsInput Key(const std::string& name) {
  OptionsInput in;
  in.Keys = {name};
  return in;
}
OptionsInput Pad(const std::string& name) {
  OptionsInput in;
  in.PadButtons = {name};
  return in;
}

// Goes down only, one press at a time, and does nothing if the screen is already on the row or
// below it. A test that visits several rows on one screen must take them from top to bottom.
void GoTo(OptionsScreen& screen, int row) {
  while (screen.Row() < row) ASSERT_TRUE(screen.Take(Down()));
}

TEST(OptionsScreen, BindsAKeyOrAPadButtonByPressingIt) {
  struct Case {
    const char* Name;
    int Row;
    std::vector<OptionsInput> Presses;  // after the bunt key on the row
    void (*Want)(Settings&);            // the settings after them (null: unchanged)
    const char* Refused;
  };
  // A refused key leaves the screen waiting, so in the second case W still binds after Z was
  // refused, and taking it clears the refusal. Esc ends the waiting, so the Q pressed after it
  // binds nothing. Names are matched without regard to case: "left" is refused and "escape" gives
  // up.
  const Case cases[] = {
      {"a free key", RowOf(OptionKind::Key, static_cast<int>(GameKey::Button2)), {Key("C")},
       [](Settings& s) { s.Keys.Of(GameKey::Button2) = {"C"}; }, ""},
      {"a key another game key has is refused, and the next one taken",
       RowOf(OptionKind::Key, static_cast<int>(GameKey::Up)), {Key("Z"), Key("W")},
       [](Settings& s) { s.Keys.Of(GameKey::Up) = {"W"}; }, ""},
      {"only refused: the screen still waits", RowOf(OptionKind::Key, static_cast<int>(GameKey::Up)),
       {Key("left")}, nullptr, "left"},
      {"Esc gives up", RowOf(OptionKind::Key, static_cast<int>(GameKey::Pause)), {Key("Escape"), Key("Q")}, nullptr,
       ""},
      {"the menu keeps Esc beside its new key", RowOf(OptionKind::Key, static_cast<int>(GameKey::Menu)),
       {Key("Q")}, [](Settings& s) { s.Keys.Of(GameKey::Menu) = {"Escape", "Q"}; }, ""},
      {"Esc is no other game key's", RowOf(OptionKind::Key, static_cast<int>(GameKey::Help)), {Key("escape")},
       nullptr, ""},
      {"a pad button", RowOf(OptionKind::PadButton, static_cast<int>(PadKey::Pause)), {Pad("back")},
       [](Settings& s) { s.Pad.Of(PadKey::Pause) = "back"; }, ""},
      {"a pad button the swing has is refused", RowOf(OptionKind::PadButton, static_cast<int>(PadKey::Button1)),
       {Pad("b")}, nullptr, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new screen on the default settings for each case, so no binding carries over to the next.
    OptionsScreen screen{Settings{}};
    GoTo(screen, c.Row);
    // The first Choose on a row only starts the wait; the presses after it are what is bound.
    ASSERT_TRUE(screen.Take(Choose()));
    for (const OptionsInput& in : c.Presses) ASSERT_TRUE(screen.Take(in));
    Settings want;
    if (c.Want != nullptr) c.Want(want);
    // The whole settings are compared, so a press that also changed some other binding fails here.
    EXPECT_EQ(screen.Now(), want);
    EXPECT_EQ(screen.TakeChanged(), c.Want != nullptr);
    EXPECT_EQ(screen.Refused(), c.Refused);
  }
}

TEST(OptionsScreen, ChoicesStepWithinTheirValuesAndAResetAsksFirst) {
  Settings loud;
  loud.Sound.Volume = 45;  // a value of the player's own, off the screen's steps
  OptionsScreen screen{loud};
  GoTo(screen, RowOf(OptionKind::Choice, 0, Words::OptVolume));
  OptionsInput left;
  left.Left = true;
  OptionsInput right;
  right.Right = true;
  ASSERT_TRUE(screen.Take(left));
  // From 45 the step goes to the next value on the screen's own scale, 40, and not down by a full
  // step from where it was.
  EXPECT_EQ(screen.Now().Sound.Volume, 40);
  EXPECT_TRUE(screen.TakeSoundChanged());
  // More presses than the way from 40 to 100 needs; the rest must leave the volume at the end and
  // not start again from the lowest.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(screen.Take(right));
  EXPECT_EQ(screen.Now().Sound.Volume, 100) << "never past the end";

  GoTo(screen, RowOf(OptionKind::Reset));
  ASSERT_TRUE(screen.Take(Choose()));
  EXPECT_EQ(screen.Waits(), OptionsScreen::Waiting::ResetAnswer);
  OptionsInput back;
  back.Back = true;
  ASSERT_TRUE(screen.Take(back)) << "the menu key answers no; the screen stays";
  EXPECT_EQ(screen.Now().Sound.Volume, 100);
  // The first Choose asks again, since the answer no ended the question, and the second one says
  // yes.
  ASSERT_TRUE(screen.Take(Choose()));
  ASSERT_TRUE(screen.Take(Choose()));
  EXPECT_EQ(screen.Now(), Settings{});
  // The same key that answered no above closes the screen when no question is open, which Take
  // tells by giving false.
  EXPECT_FALSE(screen.Take(back)) << "and then closes it";
}

// The texts are one list beside the names of its entries: an entry put in
// the wrong place shifts every text after it.
TEST(OptionsScreen, EachRowAndNoteSaysItsOwnWords) {
  // Picked from different parts of the list, so that a shift shows up wherever it begins. The #
  // stands where a value or a key's name is put in.
  const struct {
    Words Name;
    const char* English;
  } cases[] = {
      {Words::MenuOptions, "Options"},
      {Words::OptLanguage, "Language"},
      {Words::OptDemoIdle, "Demo after"},
      {Words::OptKeyMenu, "Key: menu"},
      {Words::OptPadPause, "Pad: pause"},
      {Words::OptReset, "Reset to the defaults"},
      {Words::ValueSeconds, "# s"},
      {Words::KeyTaken, "# is taken by another key"},
      {Words::OptPointer, "Pointer steers (from the next start)"},
      {Words::OptFullscreenSize, "Fullscreen size"},
      {Words::ValueFill, "Fill the screen"},
  };
  for (const auto& c : cases) EXPECT_STREQ(Say(c.Name, Language::English), c.English);
  // rfind with position 0 looks only at the start of the text, so this asks whether it begins with
  // these words.
  EXPECT_EQ(std::string(Say(Words::PageHelp, Language::English)).rfind("{moves} move", 0), 0u);
}

}  // namespace
}  // namespace pomute
