// The settings as a running game keeps them: read at start-up, written
// only when one changes, merged into the file as it stands on disk (two
// windows sharing it included), never over what cannot be read, and
// through a link only to a plain file of the player's own.
#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "test_support.h"
#include "together.h"

namespace pomute {
namespace {

// Stands in for the platform's key names: any name but "Nokey".
bool KnownKey(const std::string& name) { return name != "Nokey"; }

Settings Parsed(const std::string& text) {
  std::vector<SkippedLine> skipped;
  const Settings s = ParseSettings(text, KnownKey, skipped);
  EXPECT_TRUE(skipped.empty()) << text;
  return s;
}

struct StoreFixture : ::testing::Test {
  testing::ScratchDir dir;
  std::filesystem::path path = dir.Path() / "pomute" / "settings.ini";
  std::string error;

  // Changes the store, with what it said on stderr.
  std::string Change(SettingsStore& store, const std::function<void(Settings&)>& change, bool wrote = true) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store.Change(change), wrote);
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(StoreFixture, AMissingFileGivesTheDefaultsAndIsWrittenOnlyWhenASettingChanges) {
  SettingsStore store(path, KnownKey, error);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(store.Broken());
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written at start-up";
  EXPECT_FALSE(store.Change([](Settings& s) { s.Fullscreen = false; })) << "no change, no write";
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(store.Change([](Settings& s) { s.Fullscreen = true; }));
  Settings want;
  want.Fullscreen = true;
  EXPECT_EQ(testing::ReadFile(path), SettingsText(want));
}

// Two windows sharing one settings file, each with the file as it read it
// at start-up: each change merges into what the other wrote.
TEST_F(StoreFixture, TwoWindowsEachWriteOnlyTheSettingTheyChanged) {
  testing::WriteFile(path, "# mine\n[display]\nscale = 4   # big\n[keys]\nbutton1 = Space\n");
  SettingsStore first(path, KnownKey, error);
  SettingsStore second(path, KnownKey, error);
  EXPECT_EQ(Change(first, [](Settings& s) { s.Sound.Muted = true; }), "");
  EXPECT_EQ(Change(second, [](Settings& s) { s.Fullscreen = true; }), "");
  EXPECT_EQ(testing::ReadFile(path),
            "# mine\n[display]\nscale = 4   # big\nfullscreen = yes\n[keys]\nbutton1 = Space\n\n[sound]\nmute = yes\n");
  EXPECT_FALSE(second.Stored().Sound.Muted) << "a window keeps its own settings for its run";
}

// Windows changing their own settings at once, over and over: none is lost.
TEST_F(StoreFixture, WindowsChangingSettingsAtOnceLoseNoneOfThem) {
  testing::WriteFile(path, "[sound]\nvolume = 0\nmusic-volume = 0\n[display]\nscale = 1\n");
  constexpr int kTimes = 100;  // the volumes go up to 100
  void (*const set[])(Settings&, int) = {
      [](Settings& s, int i) { s.Sound.Volume = i; },
      [](Settings& s, int i) { s.Sound.MusicVolume = i; },
      [](Settings& s, int i) { s.Scale = 1 + i % 8; },
      [](Settings& s, int i) { s.Fit = i % 2 == 1; },
  };
  const bool done = testing::RunTogether(4, [&](int p) {
    std::string why;
    SettingsStore store(path, KnownKey, why);
    for (int i = 1; i <= kTimes; ++i) {
      if (!store.Change([&](Settings& s) { set[p](s, i); })) return false;
    }
    return true;
  });
  EXPECT_TRUE(done);
  const Settings read = Parsed(testing::ReadFile(path));
  EXPECT_EQ(read.Sound.Volume, kTimes);
  EXPECT_EQ(read.Sound.MusicVolume, kTimes);
  EXPECT_EQ(read.Scale, 1 + kTimes % 8);
  EXPECT_EQ(read.Fit, kTimes % 2 == 1);
}

TEST_F(StoreFixture, ABadLineIsSaidAndKeptAndTheOthersCount) {
  const std::string text = "[display]\nscale = 2\nfit = perhaps\n[sound]\nloudness = 11\n";
  testing::WriteFile(path, text);
  ::testing::internal::CaptureStderr();
  SettingsStore store(path, KnownKey, error);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "pomute: " + path.string() + ": line 3: [display] fit takes yes, no or whole, not 'perhaps'; the line is skipped\n"
            "pomute: " + path.string() + ": line 5: [sound] has no setting 'loudness'; the line is skipped\n");
  EXPECT_FALSE(store.Broken());
  EXPECT_EQ(store.Skipped().size(), 2u);
  EXPECT_EQ(store.Stored().Scale, 2);
  EXPECT_EQ(testing::ReadFile(path), text) << "nothing is written at start-up";
  EXPECT_EQ(Change(store, [](Settings& s) { s.Sound.Muted = true; }), "");
  EXPECT_EQ(testing::ReadFile(path), "[display]\nscale = 2\nfit = perhaps\n[sound]\nloudness = 11\nmute = yes\n");
}

TEST_F(StoreFixture, WhatCannotBeReadIsNeverReplaced) {
  std::filesystem::create_directories(path);
  SettingsStore store(path, KnownKey, error);
  EXPECT_TRUE(store.Broken());
  EXPECT_EQ(error, path.string() + ": is a folder, not a file");
  const std::string said = Change(store, [](Settings& s) { s.Fullscreen = true; }, false);
  EXPECT_NE(said.find("is a folder, not a file (a file that cannot be read is never replaced)"), std::string::npos)
      << said;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(store.Stored().Fullscreen) << "the change holds for this run";
}

// A settings file that is a link, as dotfile managers make.
TEST_F(StoreFixture, ALinkIsWrittenThroughOnlyToAPlainFileOfThePlayers) {
  const auto target = dir.Path() / "dotfiles" / "pomute.ini";
  testing::WriteFile(target, "[sound]\nmute = no  # mine\n");
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::create_symlink("../dotfiles/pomute.ini", path);
  SettingsStore store(path, KnownKey, error);
  EXPECT_EQ(Change(store, [](Settings& s) { s.Sound.Muted = true; }), "");
  EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link stays";
  EXPECT_EQ(testing::ReadFile(target), "[sound]\nmute = yes  # mine\n");

  const struct {
    const char* What;
    std::filesystem::path To;
    const char* Said;
  } refused[] = {
      {"a device", "/dev/null", "which is not a plain file of yours"},
      {"a folder", dir.Path() / "dotfiles", "which is not a plain file of yours"},
      {"nothing", dir.Path() / "gone.ini", "is a link to nothing that can be found"},
  };
  for (const auto& r : refused) {
    std::filesystem::remove(path);
    std::filesystem::create_symlink(r.To, path);
    SettingsStore other(path, KnownKey, error);
    const std::string said = Change(other, [](Settings& s) { s.Fit = true; }, false);
    EXPECT_NE(said.find(r.Said), std::string::npos) << r.What << ": " << said;
    EXPECT_TRUE(std::filesystem::is_symlink(path)) << r.What;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "gone.ini"));
  EXPECT_EQ(testing::ReadFile(target), "[sound]\nmute = yes  # mine\n");
}

}  // namespace
}  // namespace pomute
