// The settings file: what it reads and writes, the lines it refuses (named
// with their line, the defaults used, the file left alone), where it lives,
// and when the game writes it.
#include <gtest/gtest.h>

#include "settings/browser_key_codes.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "test_support.h"

namespace pomute {
namespace {

// Stands in for the platform's key names: any name but "Nokey".
bool KnownKey(const std::string& name) { return name != "Nokey"; }

// Parses text that should be valid. It uses EXPECT_TRUE because the ASSERT macros need a void
// function, so after a failure the test goes on with whatever ParseSettings left in s.
Settings Parsed(const std::string& text) {
  Settings s;
  std::string error;
  EXPECT_TRUE(ParseSettings(text, KnownKey, s, error)) << error;
  return s;
}

TEST(SettingsFile, WhatTheGameWritesReadsBackTheSame) {
  Settings s;
  s.Language = "en";
  s.Scale = 3;
  s.Fit = true;
  s.Fullscreen = true;
  s.Sound = SoundSettings{true, 40, 0};
  // Two keys for one game key, one with a blank in its name: the list has to be split at commas,
  // not at blanks.
  s.Keys.Of(GameKey::Button1) = {"Space", "Keypad 0"};
  s.Keys.Of(GameKey::Left) = {"A"};
  EXPECT_EQ(Parsed(SettingsText(s)), s);
  EXPECT_EQ(Parsed(SettingsText(Settings{})), Settings{});
}

// The text mixes what editing by hand can leave: a byte order mark, CRLF and LF line ends,
// indents, comments after values, and capitals in section and setting names. None of it may reach
// the values.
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
      "[game]\n"
      "language = auto\n");
  Settings want;
  want.Scale = 2;
  want.Keys.Of(GameKey::Up) = {"W", "Up"};
  // A [keys] line replaces the default keys of its game key instead of adding to them. The name
  // stays as the player spelt it, here in lower case.
  want.Keys.Of(GameKey::Button2) = {"space"};
  // want.Language is untouched, so language = auto must come out as the default.
  EXPECT_EQ(s, want);
  EXPECT_EQ(Parsed("[game]\nlanguage = JA\n").Language, "ja");
  EXPECT_EQ(Parsed("").Keys, KeyBindings{});
}

// Messages are compared whole, so a change of wording in the parser has to be made here too. Key
// names clash whatever their case, and the message uses the spelling met first: A, then a, is
// reported as 'A'. button1 = X fails on its own because X is still bound to button2 by default.
TEST(SettingsFile, ABrokenFileNamesItsLineAndGivesTheDefaults) {
  const struct {
    const char* Text;
    const char* Error;
  } cases[] = {
      {"scale = 2\n", "line 1: 'scale' stands before any [section]"},
      {"[display]\nscale = 9\n", "line 2: [display] scale takes a whole number from 1 to 8, not '9'"},
      {"[display]\nscale = 2x\n", "line 2: [display] scale takes a whole number from 1 to 8, not '2x'"},
      {"[display]\n\nfullscreen = maybe\n", "line 3: [display] fullscreen takes yes or no, not 'maybe'"},
      {"[sound]\nvolume = -1\n", "line 2: [sound] volume takes a whole number from 0 to 100, not '-1'"},
      {"[sound]\nloudness = 3\n", "line 2: [sound] has no setting 'loudness'"},
      {"[game]\nlanguage = fr\n", "line 2: [game] language takes ja, en or auto, not 'fr'"},
      // What the player wrote is quoted, control characters escaped.
      {"[game]\nlanguage = \x1b[31m\n", "line 2: [game] language takes ja, en or auto, not '\\x1B[31m'"},
      {"[colours]\n", "line 1: there is no section '[colours]'"},
      {"[keys\n", "line 1: a section heading must end with ]"},
      {"[keys]\nleft Left\n", "line 2: expected 'name = value' or a [section], not 'left Left'"},
      {"[keys]\nleft = Nokey\n", "line 2: [keys] left: there is no key named 'Nokey'"},
      {"[keys]\nleft = Left,\n", "line 2: [keys] left names no key"},
      {"[keys]\njump = Space\n", "line 2: [keys] has no setting 'jump'"},
      // A key may stand for one game key only, the defaults included.
      {"[keys]\nleft = A\nright = a\n", "line 3: [keys] binds 'A' to left and right"},
      {"[keys]\nbutton1 = X\n", "line 2: [keys] binds 'X' to button1 and button2"},
      {"[keys]\nup = W, w\n", "line 2: [keys] binds 'W' to up twice"},
  };
  for (const auto& c : cases) {
    Settings s;
    // Set beforehand so that a failed parse has to reset s, not merely leave it as it was.
    s.Scale = 5;
    std::string error;
    EXPECT_FALSE(ParseSettings(c.Text, KnownKey, s, error)) << c.Text;
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(s, Settings{}) << c.Text;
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

// dir must stay above path: members are initialised in the order they are declared, and path is
// built from dir. Each test decides what stands at path before it opens the store.
struct StoreFixture : ::testing::Test {
  testing::ScratchDir dir;
  std::filesystem::path path = dir.Path() / "pomute" / "settings.ini";
  std::string error;
};

TEST_F(StoreFixture, AMissingFileGivesTheDefaultsAndIsWrittenOnlyWhenASettingChanges) {
  SettingsStore store(path, KnownKey, error);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(store.Broken());
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written at start-up";
  // Fullscreen is off by default, so this edit leaves the settings equal to what they were.
  EXPECT_FALSE(store.Change([](Settings& s) { s.Fullscreen = false; })) << "no change, no write";
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(store.Change([](Settings& s) { s.Fullscreen = true; }));
  Settings read;
  // Reads through LoadSettings and not the store, to see what is really on disk.
  ASSERT_EQ(LoadSettings(path, KnownKey, read, error), SettingsLoad::Loaded) << error;
  EXPECT_TRUE(read.Fullscreen);
  EXPECT_EQ(read, store.Stored());
}

TEST_F(StoreFixture, AChangeKeepsTheFilesOtherSettings) {
  testing::WriteFile(path, "[display]\nscale = 4\n[keys]\nbutton1 = Space\n");
  SettingsStore store(path, KnownKey, error);
  // The edit touches one setting, but scale and button1 from the file have to survive the rewrite.
  store.Change([](Settings& s) { s.Sound.Muted = true; });
  const Settings read = Parsed(testing::ReadFile(path));
  EXPECT_EQ(read.Scale, 4);
  EXPECT_EQ(read.Keys.Of(GameKey::Button1), std::vector<std::string>{"Space"});
  EXPECT_TRUE(read.Sound.Muted);
}

TEST_F(StoreFixture, ABrokenFileIsNamedWithItsLineAndNeverWrittenOver) {
  const std::string text = "[display]\nscale = 2\nfit = perhaps\n";
  testing::WriteFile(path, text);
  SettingsStore store(path, KnownKey, error);
  EXPECT_TRUE(store.Broken());
  EXPECT_EQ(error, path.string() + ": line 3: [display] fit takes yes or no, not 'perhaps'");
  EXPECT_EQ(store.Stored(), Settings{});
  // False says only that nothing was written; the edit itself is kept in memory.
  EXPECT_FALSE(store.Change([](Settings& s) { s.Fullscreen = true; }));
  EXPECT_TRUE(store.Stored().Fullscreen) << "the change holds for this run";
  EXPECT_EQ(testing::ReadFile(path), text);
}

TEST_F(StoreFixture, WhatIsNoFileIsBrokenToo) {
  // Puts a folder where the file belongs. It counts as broken, unlike a missing file, which gives
  // no error.
  std::filesystem::create_directories(path);
  SettingsStore store(path, KnownKey, error);
  EXPECT_TRUE(store.Broken());
  EXPECT_EQ(error, path.string() + ": is a folder, not a file");
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

// An empty code means the name has no counterpart. F12 is accepted and F13 is not, and
// F99999999999 is a number too large for 32 bits. F alone is the letter key, and a keypad name
// takes a single digit. For Left Shift the side moves to the end, giving ShiftLeft.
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
  for (const auto& c : cases) EXPECT_EQ(BrowserKeyCode(c.Name), c.Code) << c.Name;
}

}  // namespace
}  // namespace pomute
