// The settings file: what it reads and writes, the lines it skips (named
// with their line, every other line counting), how a change is merged into
// it (only the lines of the settings changed), and where it lives.
#include <gtest/gtest.h>

#include "settings/browser_key_codes.h"
#include "settings/key_bindings.h"
#include "settings/settings_file.h"
#include "test_support.h"

namespace pomute {

void PrintTo(const SkippedLine& line, std::ostream* out) { *out << "line " << line.Line << ": " << line.What; }

namespace {

// Stands in for the platform's key names: any name but "Nokey".
bool KnownKey(const std::string& name) { return name != "Nokey"; }

Settings Parsed(const std::string& text) {
  std::vector<SkippedLine> skipped;
  const Settings s = ParseSettings(text, KnownKey, skipped);
  EXPECT_EQ(skipped, std::vector<SkippedLine>{}) << text;
  return s;
}

TEST(SettingsFile, WhatTheGameWritesReadsBackTheSame) {
  Settings s;
  s.Language = "en";
  s.Scale = 3;
  s.Fit = true;
  s.Fullscreen = true;
  s.Sound = SoundSettings{true, 40, 0};
  s.Keys.Of(GameKey::Button1) = {"Space", "Keypad 0"};
  s.Keys.Of(GameKey::Left) = {"A"};
  s.DemoIdle = 0;
  s.Pad.Of(PadKey::Button1) = "x";
  s.Pad.Of(PadKey::Pause) = "back";
  s.Speed = 55;
  s.TableName = "J. DOE";
  s.Server = "https://board.example:8443";
  s.Submit = false;
  s.Secret = "0123456789abcdef0123456789abcdef";
  for (const std::optional<bool> pointer : {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
    s.Pointer = pointer;
    EXPECT_EQ(Parsed(SettingsText(s)), s);
  }
  EXPECT_EQ(Parsed(SettingsText(Settings{})), Settings{});
  Settings whole;
  whole.WholeMultiples = true;  // fit = whole
  EXPECT_EQ(Parsed(SettingsText(whole)), whole);
}

TEST(SettingsFile, TheOnlineBoardIsOffUntilAServerIsGivenAndItsSecretIsNeverRepeated) {
  EXPECT_EQ(Settings{}.Server, "");
  EXPECT_EQ(Parsed("[online]\nserver = https://board.example/\n").Server, "https://board.example");
  EXPECT_EQ(Parsed("[online]\nserver = off\n").Server, "");
  const std::string secret = "feedfacefeedfacefeed";
  for (const std::string& bad : std::vector<std::string>{"server = ftp://board.example", "server = https://a b", "secret = " + secret + "zz",
                                "secret = abc"}) {
    std::vector<SkippedLine> skipped;
    const Settings s = ParseSettings("[online]\n" + bad + "\n", KnownKey, skipped);
    ASSERT_EQ(skipped.size(), 1u) << bad;
    EXPECT_EQ(skipped[0].Line, 2);
    EXPECT_EQ(skipped[0].What.find(secret), std::string::npos) << skipped[0].What;
    EXPECT_EQ(s.Server, "");
    EXPECT_EQ(s.Secret, "");
  }
}

TEST(SettingsFile, ReadsWhatIsThereAndKeepsTheDefaultsForTheRest) {
  const Settings s = Parsed(
      "\xEF\xBB\xBF# mine\r\n"
      "; also a comment\r\n"
      "[Display]\r\n"
      "  Scale=2  # twice the size\r\n"
      "\r\n"
      "[keys]\r\n"
      "up = W , Up\r\n"
      "button2 = space\t# swing\r\n"
      "button1 = X\r\n"  // swapped with button2: no clash once both are read
      "[game]\n"
      "language = auto\n"
      "[display]\n"
      "scale = 3\n");  // the last line of a setting counts
  Settings want;
  want.Scale = 3;
  want.Keys.Of(GameKey::Up) = {"W", "Up"};
  want.Keys.Of(GameKey::Button2) = {"space"};
  want.Keys.Of(GameKey::Button1) = {"X"};
  EXPECT_EQ(s, want);
  EXPECT_EQ(Parsed("[game]\nlanguage = JA\n").Language, "ja");
  EXPECT_EQ(Parsed("[play]\nspeed = 70\n").Speed, 70);
  EXPECT_EQ(Parsed("[input]\npointer = On\n").Pointer, std::optional<bool>(true));
  EXPECT_EQ(Parsed("[input]\npointer = off\n").Pointer, std::optional<bool>(false));
  EXPECT_EQ(Parsed("[input]\npointer = on\npointer = auto\n").Pointer, std::nullopt);
  EXPECT_EQ(Parsed("").Keys, KeyBindings{});
}

// Each case's text is followed by "[sound]\nvolume = 40\n", which must
// still count, and the lines of the case that are good count too.
TEST(SettingsFile, ABadLineIsNamedAndSkippedAndEveryOtherLineCounts) {
  const struct {
    const char* Text;
    const char* Skipped;
    void (*Counts)(Settings&);  // what the good lines of the case set
  } cases[] = {
      {"scale = 2\n", "line 1: 'scale' stands before any [section]", nullptr},
      {"[display]\nscale = 9\nfit = yes\n", "line 2: [display] scale takes a whole number from 1 to 8, not '9'",
       [](Settings& s) { s.Fit = true; }},
      {"[display]\nscale = 2x\n", "line 2: [display] scale takes a whole number from 1 to 8, not '2x'", nullptr},
      {"[display]\nscale = 2\n\nfullscreen = maybe\n", "line 4: [display] fullscreen takes yes or no, not 'maybe'",
       [](Settings& s) { s.Scale = 2; }},
      {"[sound]\nvolume = -1\nmute = yes\n", "line 2: [sound] volume takes a whole number from 0 to 100, not '-1'",
       [](Settings& s) { s.Sound.Muted = true; }},
      {"[sound]\nloudness = 3\n", "line 2: [sound] has no setting 'loudness'", nullptr},
      {"[game]\nlanguage = fr\n", "line 2: [game] language takes ja, en or auto, not 'fr'", nullptr},
      // The assist's speeds are the only ones.
      {"[play]\nspeed = 60\n", "line 2: [play] speed takes 100, 85, 70 or 55, not '60'", nullptr},
      {"[play]\nspeed = 70%\n", "line 2: [play] speed takes 100, 85, 70 or 55, not '70%'", nullptr},
      {"[input]\npointer = mouse\n", "line 2: [input] pointer takes on, off or auto, not 'mouse'", nullptr},
      {"[tables]\nname = ABCDEFGHIJK\n",
       "line 2: [tables] name takes a name of 1 to 10 letters, digits or signs, not 'ABCDEFGHIJK'", nullptr},
      // What the player wrote is quoted, control characters escaped.
      {"[game]\nlanguage = \x1b[31m\n", "line 2: [game] language takes ja, en or auto, not '\\x1B[31m'", nullptr},
      // The lines of an unknown section go with it, unnamed.
      {"[colours]\nball = red\n", "line 1: there is no section '[colours]'", nullptr},
      {"[keys\nleft = A\n", "line 1: a section heading must end with ]", nullptr},
      {"[keys]\nleft Left\nright = D\n", "line 2: expected 'name = value' or a [section], not 'left Left'",
       [](Settings& s) { s.Keys.Of(GameKey::Right) = {"D"}; }},
      {"[keys]\nleft = Nokey\n", "line 2: [keys] left: there is no key named 'Nokey'", nullptr},
      {"[keys]\nleft = Left,\n", "line 2: [keys] left names no key", nullptr},
      {"[keys]\njump = Space\n", "line 2: [keys] has no setting 'jump'", nullptr},
      // A key may stand for one game key only, the defaults included: the
      // later line goes, and its game key falls back on its line before.
      {"[keys]\nleft = A\nright = a\n", "line 3: [keys] binds 'A' to left and right",
       [](Settings& s) { s.Keys.Of(GameKey::Left) = {"A"}; }},
      {"[keys]\nbutton1 = X\n", "line 2: [keys] binds 'X' to button1 and button2", nullptr},
      {"[keys]\nup = W, w\n", "line 2: [keys] binds 'W' to up twice", nullptr},
      {"[game]\ndemo-idle = 3601\n", "line 2: [game] demo-idle takes a whole number from 0 to 3600, not '3601'",
       nullptr},
      {"[pad]\nbutton1 = z\n", "line 2: [pad] button1: there is no pad button named 'z'", nullptr},
      // The pad's buttons stand for one of its keys each too; a swap is no clash.
      {"[pad]\nbutton1 = B\n", "line 2: [pad] binds 'b' to button1 and button2", nullptr},
      {"[pad]\nbutton1 = b\nbutton2 = a\npause = a\n", "line 4: [pad] binds 'a' to button2 and pause",
       [](Settings& s) {
         s.Pad.Of(PadKey::Button1) = "b";
         s.Pad.Of(PadKey::Button2) = "a";
       }},
      {"[keys]\nright = D\nleft = A\nright = A\n", "line 4: [keys] binds 'A' to left and right",
       [](Settings& s) {
         s.Keys.Of(GameKey::Left) = {"A"};
         s.Keys.Of(GameKey::Right) = {"D"};
       }},
  };
  for (const auto& c : cases) {
    std::vector<SkippedLine> skipped;
    const Settings s = ParseSettings(std::string(c.Text) + "[sound]\nvolume = 40\n", KnownKey, skipped);
    ASSERT_EQ(skipped.size(), 1u) << c.Text;
    EXPECT_EQ("line " + std::to_string(skipped[0].Line) + ": " + skipped[0].What, c.Skipped);
    Settings want;
    want.Sound.Volume = 40;
    if (c.Counts != nullptr) c.Counts(want);
    EXPECT_EQ(s, want) << c.Text;
  }
  // Several in one file: each named, in the file's order.
  std::vector<SkippedLine> skipped;
  const Settings s =
      ParseSettings("[keys]\nleft = A\nright = a\n[display]\nfit = perhaps\nscale = 4\nzoom = 2\n", KnownKey, skipped);
  EXPECT_EQ(skipped, (std::vector<SkippedLine>{{3, "[keys] binds 'A' to left and right"},
                                               {5, "[display] fit takes yes, no or whole, not 'perhaps'"},
                                               {7, "[display] has no setting 'zoom'"}}));
  EXPECT_EQ(s.Scale, 4);
}

TEST(SettingsFile, AChangeRewritesOnlyTheValueOfItsOwnLine) {
  const struct {
    const char* What;
    const char* Before;
    void (*Change)(Settings&);
    const char* After;
  } cases[] = {
      {"the value alone, spacing and comment kept", "# mine\n[Sound]\n  Mute=no   # quiet at night\nvolume = 7\n",
       [](Settings& s) { s.Sound.Muted = true; }, "# mine\n[Sound]\n  Mute=yes   # quiet at night\nvolume = 7\n"},
      {"the line that counts, a skipped one kept", "[sound]\nmute = no\nmute = perhaps\n",
       [](Settings& s) { s.Sound.Muted = true; }, "[sound]\nmute = yes\nmute = perhaps\n"},
      {"the last of two", "[display]\nscale = 2\n[display]\nscale = 3\n", [](Settings& s) { s.Scale = 4; },
       "[display]\nscale = 2\n[display]\nscale = 4\n"},
      {"a new line after its section's last setting, before the next's comment",
       "[display]\nscale = 2\nzoom = 9\n\n# my keys\n[keys]\nleft = A\n", [](Settings& s) { s.Fullscreen = true; },
       "[display]\nscale = 2\nzoom = 9\nfullscreen = yes\n\n# my keys\n[keys]\nleft = A\n"},
      {"under a heading with nothing else", "[sound]\n", [](Settings& s) { s.Sound.Muted = true; },
       "[sound]\nmute = yes\n"},
      {"a new section at the end, unknown ones kept", "[colours]\nball = red\n",
       [](Settings& s) { s.Fullscreen = true; }, "[colours]\nball = red\n\n[display]\nfullscreen = yes\n"},
      {"the file's own line ends", "[display]\r\nscale = 2\r\n", [](Settings& s) { s.Fit = true; },
       "[display]\r\nscale = 2\r\nfit = yes\r\n"},
      {"no line end at the end", "[display]\nscale = 2", [](Settings& s) { s.Fit = true; },
       "[display]\nscale = 2\nfit = yes\n"},
      {"keys", "[keys]\nbutton1 = Z, Space # both\n",
       [](Settings& s) { s.Keys.Of(GameKey::Button1) = {"Space", "Return"}; },
       "[keys]\nbutton1 = Space, Return # both\n"},
      {"two settings", "[sound]\nmute = no\n", [](Settings& s) {
         s.Sound.Muted = true;
         s.Language = "en";
       },
       "[sound]\nmute = yes\n\n[game]\nlanguage = en\n"},
  };
  for (const auto& c : cases) {
    std::vector<SkippedLine> skipped;
    const Settings before = ParseSettings(c.Before, KnownKey, skipped);
    Settings after = before;
    c.Change(after);
    EXPECT_EQ(MergeSettings(c.Before, before, after, KnownKey), c.After) << c.What;
    EXPECT_EQ(MergeSettings(c.Before, before, before, KnownKey), c.Before) << c.What << ": nothing changed";
  }
}

// The first argument is the config folder, the second the home folder. An empty or relative config
// folder is passed over for .config under home; with both empty there is no path at all.
TEST(SettingsFile, LivesUnderTheConfigFolder) {
  EXPECT_EQ(SettingsFilePath("/x/conf", "/home/p"), "/x/conf/pomute/settings.ini");
  for (const char* unusable : {"", "relative/conf"})
    EXPECT_EQ(SettingsFilePath(unusable, "/home/p"), "/home/p/.config/pomute/settings.ini") << unusable;
  EXPECT_EQ(SettingsFilePath("", ""), "");
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

TEST(BrowserKeyCodes, FollowSdlsNamesCaseAside) {
  const struct {
    const char* Name;
    const char* Code;
  } cases[] = {
      {"Z", "KeyZ"},          {"z", "KeyZ"},           {"7", "Digit7"},     {"Left", "ArrowLeft"},
      {"down", "ArrowDown"},  {"Space", "Space"},      {"Return", "Enter"}, {"Escape", "Escape"},
      {"F1", "F1"},           {"f12", "F12"},          {"Keypad 4", "Numpad4"},
      {"Left Shift", "ShiftLeft"},
      {"F13", ""}, {"F99999999999", ""}, {"F", "KeyF"},           {"Fx", ""},          {"Keypad 44", ""},
      {"Nokey", ""},          {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BrowserKeyCode(c.Name), c.Code) << c.Name;
    // And back: the page names a key pressed as SDL does, for binding it.
    if (*c.Code != '\0') {
      EXPECT_TRUE(SameKeyName(SdlKeyName(c.Code), c.Name)) << c.Code;
    }
  }
  EXPECT_EQ(SdlKeyName("F13"), "");
  EXPECT_EQ(SdlKeyName("IntlRo"), "");
}

// The page reads a pad by the browser's standard layout: a button bound by
// SDL's name must be found at its place there, or the page's pad would
// bunt on another button than the one the options screen showed.
TEST(BrowserPadButtons, SdlsNamesFindTheirPlacesInTheStandardLayout) {
  const struct {
    const char* Name;
    int Index;
  } cases[] = {
      {"a", 0},       {"B", 1},        {"x", 2},        {"y", 3},         {"leftshoulder", 4},
      {"rightshoulder", 5}, {"back", 8}, {"Start", 9},  {"leftstick", 10}, {"rightstick", 11},
      {"dpup", 12},   {"dpdown", 13},  {"dpleft", 14},  {"dpright", 15},  {"guide", 16},
      // Known to SDL, but no place in the layout: the page keeps its default.
      {"misc1", -1},  {"paddle1", -1}, {"touchpad", -1}, {"", -1},        {"select", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(StandardPadButtonIndex(c.Name), c.Index) << c.Name;
  const PadBindings defaults;
  EXPECT_EQ(StandardPadButtonIndex(defaults.Of(PadKey::Button1)), 0);
  EXPECT_EQ(StandardPadButtonIndex(defaults.Of(PadKey::Button2)), 1);
  EXPECT_EQ(StandardPadButtonIndex(defaults.Of(PadKey::Pause)), 9);
}

}  // namespace
}  // namespace pomute
