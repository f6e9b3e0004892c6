// The overlay beside a whole game of the shipped data: it changes nothing
// of the game, and the keys it answers to are recorded and replayed.
#include <gtest/gtest.h>

#include "gfx/compose.h"
#include "overlay/overlay.h"
#include "overlay_support.h"
#include "platform/headless_platform.h"
#include "platform/input_recorder.h"
#include "shell/frame_loop.h"
#include "shell/state_dump.h"
#include "test_support.h"

namespace pomute {
namespace {

// A stage game served, lost ball after ball to the game-over banner and
// back to the title (the overlay shows ミス, the result and the title's
// words), then a baseball game to its first waiting banner (and its
// prompt).
std::string WholeGameScript() {
  std::string script = "5 -\n2 Z\n";
  for (int i = 0; i < 16; ++i) script += "90 -\n2 Z\n3 LEFT\n";
  script += "300 -\n2 DOWN\n2 -\n2 DOWN\n2 -\n2 DOWN\n2 -\n2 DOWN\n2 -\n2 Z\n200 -\n";
  return script;
}

struct Played {
  nlohmann::json State;
  Surface Arcade;
  Surface Shown;
  int64_t Frames = 0;
};

Played Play(const std::string& scriptText, bool withOverlay, const std::filesystem::path& saves, uint32_t seed = 99) {
  InputScript script;
  std::string error;
  EXPECT_TRUE(script.Parse(scriptText, error)) << error;
  const int64_t frames = script.TotalFrames();
  HeadlessPlatform machine(std::move(script));
  Game game(machine, POMUTE_DATA_DIR);
  game.SaveDir = saves;
  EXPECT_TRUE(StartUp(game, seed, error)) << error;
  Overlay overlay(Language::Japanese, testing::GameFont());
  if (withOverlay) game.Companion = &overlay;
  bool sawOverlay = false;
  while (game.FrameCount < frames) {
    EXPECT_TRUE(RunFrame(game));
    sawOverlay = sawOverlay || game.Picture.Overlay != nullptr;
  }
  EXPECT_EQ(sawOverlay, withOverlay);
  Played run;
  run.State = DumpState(game);
  game.Picture.Compose(run.Arcade);
  ComposeShown(game.Picture, run.Shown);
  run.Frames = game.FrameCount;
  return run;
}

TEST(OverlayBesideAGame, ChangesNothingOfTheGameNorOfItsPicture) {
  testing::ScratchDir with, without;
  const Played a = Play(WholeGameScript(), true, with.Path());
  const Played b = Play(WholeGameScript(), false, without.Path());
  EXPECT_EQ(a.State, b.State);
  EXPECT_EQ(a.Frames, b.Frames);
  EXPECT_TRUE(a.Arcade.Pixels() == b.Arcade.Pixels()) << "the arcade picture";
  EXPECT_EQ(a.State["GameMode"], ModeBaseball);
}

TEST(OverlayBesideAGame, ItsKeysAreRecordedAndTheReplayMeetsThemOnTheSameFrames) {
  // Live: a stage game, the help opened and closed, the menu opened and
  // left for the title, each key as a script plays it.
  const std::string live = "5 -\n2 Z\n80 -\n2 F1\n4 -\n2 F1\n4 -\n30 -\n2 ESC\n3 -\n2 DOWN\n3 -\n2 Z\n40 -\n";
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(live, error)) << error;
  const int64_t frames = script.TotalFrames();
  HeadlessPlatform machine(std::move(script));
  InputRecorder recorder(machine);
  testing::ScratchDir saves;
  const auto recording = saves.Path() / "recording.txt";
  ASSERT_TRUE(recorder.Open(recording, 5, error)) << error;
  Game game(recorder, POMUTE_DATA_DIR);
  game.SaveDir = saves.Path();
  ASSERT_TRUE(StartUp(game, 5, error)) << error;
  Overlay overlay(Language::English, testing::GameFont());
  game.Companion = &overlay;
  while (game.FrameCount < frames) ASSERT_TRUE(RunFrame(game));
  EXPECT_EQ(game.State.GameMode, ModeTitle);
  ASSERT_TRUE(recorder.Finish(error)) << error;
  const std::string recorded = testing::ReadFile(recording);
  EXPECT_NE(recorded.find(" ESC\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" F1\n"), std::string::npos) << recorded;

  const Played replayed = Play(recorded, true, saves.Path() / "replay", 5);
  EXPECT_EQ(replayed.State, DumpState(game));
}

}  // namespace
}  // namespace pomute
