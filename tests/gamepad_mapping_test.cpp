// Pad layouts from gamecontrollerdb.txt: a virtual joystick that SDL knows
// no layout for becomes a game controller through a layout in the file,
// and its south face button then answers as button 1.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "gfx/screen.h"
#include "platform/gamepad_mappings.h"
#include "platform/sdl_platform.h"
#include "test_support.h"

namespace pomute {
namespace {

// The virtual pad's wiring: its joystick button 2 is the south face button
// in the layout below, button 3 the east one.
constexpr int kSouthWire = 2;
constexpr int kEastWire = 3;

struct VirtualPad : ::testing::Test {
  testing::ScratchDir dir;
  int index = -1;
  SDL_JoystickGUID guid{};

  void SetUp() override {
    // No display here: SDL's invisible video driver, asked for by name.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::unsetenv("SDL_GAMECONTROLLERCONFIG");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    guid = SDL_JoystickGetDeviceGUID(index);
  }
  void TearDown() override {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_Quit();
  }

  std::string Layout(const char* name) const {
    char text[64];
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    // Layouts in the community file carry no name checksum (GUID bytes 2
    // and 3 are zero); SDL matches them to any pad of that bus, maker and
    // model.
    std::string id(text);
    id.replace(4, 4, "0000");
    return id + "," + name + ",a:b" + std::to_string(kSouthWire) + ",b:b" +
           std::to_string(kEastWire) + ",leftx:a0,lefty:a1,platform:Linux,\n";
  }
};

TEST_F(VirtualPad, IsAControllerOnlyWithALayout) {
  EXPECT_FALSE(SDL_IsGameController(index)) << "SDL should not know the virtual pad by itself";
  const auto file = dir.Path() / "gamecontrollerdb.txt";
  testing::WriteFile(file, "# a comment line\n" + Layout("Test Pad"));
  EXPECT_EQ(LoadGamepadMappings({dir.Path() / "missing.txt", file}), 1);
  EXPECT_TRUE(SDL_IsGameController(index));
  EXPECT_STREQ(SDL_GameControllerNameForIndex(index), "Test Pad");
}

TEST_F(VirtualPad, AFileOverTheSizeLimitIsSkippedWithOneLine) {
  const auto big = dir.Path() / "big.txt";
  const auto fine = dir.Path() / "fine.txt";
  testing::WriteFile(big, Layout("Too Big"));
  std::filesystem::resize_file(big, MaxGamepadMappingBytes + 1);
  testing::WriteFile(fine, Layout("Just Right"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGamepadMappings({fine, big}), 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("big.txt: is 8388609 bytes"), std::string::npos) << said;
  EXPECT_NE(said.find("skipped"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_STREQ(SDL_GameControllerNameForIndex(index), "Just Right") << "the big file's layout is not read";
}

// Layouts for pads that are not there, each of its own GUID.
std::string OtherLayouts(size_t count, const char* platform) {
  std::string text;
  char line[160];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "05000000%08zx0000%012zx,Other %zu,a:b0,b:b1,platform:%s,\n", i, i, i, platform);
    text += line;
  }
  return text;
}

TEST_F(VirtualPad, OnlyTheFirstFewThousandLayoutsForThisPlatformAreRead) {
  const auto full = dir.Path() / "full.txt";
  const auto more = dir.Path() / "more.txt";
  // Another platform's lines do not count; this platform's fill the cap.
  testing::WriteFile(full, OtherLayouts(2 * MaxGamepadMappings, "Windows") + OtherLayouts(MaxGamepadMappings - 1, "Linux") +
                               Layout("The last that fits"));
  testing::WriteFile(more, Layout("One too many") + OtherLayouts(100, "Linux"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGamepadMappings({full, more}), static_cast<int>(MaxGamepadMappings));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "pomute: " + more.string() + ": more than 5000 pad layouts for Linux in all; the rest are skipped\n");
  EXPECT_STREQ(SDL_GameControllerNameForIndex(index), "The last that fits");
}

TEST_F(VirtualPad, TheLaterFileWinsAndTheEnvironmentWinsOverBoth) {
  const auto program = dir.Path() / "program.txt";
  const auto user = dir.Path() / "user.txt";
  testing::WriteFile(program, Layout("From the program"));
  testing::WriteFile(user, Layout("From the player"));
  LoadGamepadMappings({program, user});
  EXPECT_STREQ(SDL_GameControllerNameForIndex(index), "From the player");

  ::setenv("SDL_GAMECONTROLLERCONFIG", Layout("From the environment").c_str(), 1);
  LoadGamepadMappings({program, user});
  ::unsetenv("SDL_GAMECONTROLLERCONFIG");
  EXPECT_STREQ(SDL_GameControllerNameForIndex(index), "From the environment");
}

TEST_F(VirtualPad, TheWindowReadsItsSouthButtonAsButtonOne) {
  const auto file = dir.Path() / "gamecontrollerdb.txt";
  testing::WriteFile(file, Layout("Test Pad"));
  WindowOptions options;
  options.MappingFiles = {file};
  std::string error;
  auto window = CreateSdlPlatform(options, error);
  ASSERT_NE(window, nullptr) << error;
  // The window looks for pads once its first picture is shown.
  const Screen picture;
  window->Present(picture);

  SDL_Joystick* wires = SDL_JoystickOpen(index);
  ASSERT_NE(wires, nullptr) << SDL_GetError();
  // The pad counts only while the window has the focus; the dummy display
  // never gives it, so the test does, and lets SDL take the pad's buttons
  // without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&focus);

  struct Case {
    int Wire;
    uint32_t Buttons;
  };
  for (const Case c : {Case{kSouthWire, 1u}, Case{kEastWire, 2u}, Case{0, 0u}}) {
    for (int wire = 0; wire < 4; ++wire) SDL_JoystickSetVirtualButton(wires, wire, wire == c.Wire);
    ASSERT_TRUE(window->BeginFrame());
    const JoystickReading reading = window->QueryJoystick(0);
    EXPECT_EQ(reading.Result, 0u);
    EXPECT_EQ(reading.Buttons, c.Buttons) << "joystick button " << c.Wire << " held";
  }
  SDL_JoystickClose(wires);
}

}  // namespace
}  // namespace pomute
