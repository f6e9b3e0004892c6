// A frame drawn over what the frame before left in the back buffer (no
// clear where the driver covers the picture, the playfield copied again
// only where something was drawn over it or a block changed) shows the
// same picture as a frame drawn from scratch. Each shipped demo, one game
// of every mode from the title, is played twice side by side: as the game
// plays it, and with the back buffer cleared and the playfield's cache
// emptied before every frame, as a frame drawn from nothing; the pictures
// are compared after every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "demo/demo_file.h"
#include "platform/headless_platform.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

// Where the two shown pictures first differ (the back buffer, and the
// status panel over its right part while the panel is shown), or "".
std::string FirstDifference(const Screen& a, const Screen& b) {
  if (a.PanelVisible != b.PanelVisible) return "the panel is shown in one only";
  const int backWidth = a.PanelVisible ? Screen::PanelX : Screen::Width;
  for (int y = 0; y < Screen::Height; ++y) {
    const bool same =
        std::memcmp(a.BackBuffer.Row(y), b.BackBuffer.Row(y), sizeof(Pixel) * backWidth) == 0 &&
        (!a.PanelVisible ||
         std::memcmp(a.Picture1.Row(y), b.Picture1.Row(y), sizeof(Pixel) * (Screen::Width - backWidth)) == 0);
    if (same) continue;
    for (int x = 0; x < Screen::Width; ++x) {
      const Pixel pa = x < backWidth ? a.BackBuffer.Row(y)[x] : a.Picture1.Row(y)[x - backWidth];
      const Pixel pb = x < backWidth ? b.BackBuffer.Row(y)[x] : b.Picture1.Row(y)[x - backWidth];
      if (pa != pb) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return "";
}

TEST(Redraw, EveryFrameOfTheDemosShowsWhatAFrameDrawnFromNothingShows) {
  const auto demos = ListDemos(POMUTE_DATA_DIR);
  ASSERT_FALSE(demos.empty());
  std::set<int16_t> modes;
  for (const auto& path : demos) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(LoadDemo(path, demo, error)) << error;
    HeadlessPlatform kept(demo.Script);
    HeadlessPlatform fresh(demo.Script);
    Game played(kept, POMUTE_DATA_DIR);
    Game drawn(fresh, POMUTE_DATA_DIR);
    ASSERT_TRUE(StartDemoGame(played, demo, error)) << error;
    ASSERT_TRUE(StartDemoGame(drawn, demo, error)) << error;
    for (int64_t frame = 0; frame < demo.Script.TotalFrames(); ++frame) {
      drawn.Picture.BackBuffer.Fill(WindowColour);
      drawn.Picture.Field = PlayfieldCache{};
      ASSERT_TRUE(RunFrame(played));
      ASSERT_TRUE(RunFrame(drawn));
      modes.insert(played.State.GameMode);
      const std::string difference = FirstDifference(played.Picture, drawn.Picture);
      if (!difference.empty()) {
        FAIL() << path.filename() << ", frame " << frame + 1 << " (mode " << played.State.GameMode
               << "): the pictures first differ at " << difference;
      }
    }
  }
  for (const int16_t mode : {ModeTitle, ModeStages, ModeBlockCount, ModeHidden, ModeBaseball, ModeExtra,
                             ModeHybrid, ModeScroller})
    EXPECT_TRUE(modes.count(mode)) << "no demo shows mode " << mode;
}

}  // namespace
}  // namespace pomute
