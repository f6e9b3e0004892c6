// Where the window shows the picture: the game's window presents there and
// the editor's reads its clicks from there.
#include <gtest/gtest.h>

#include "platform/letterbox.h"

namespace pomute {
namespace {

TEST(Letterbox, WholeMultiplesCentredElseAsLargeAsTheShapeAllows) {
  struct Case {
    const char* Name;
    int W, H;
    bool Fill;
    PictureRect At;
  };
  const Case cases[] = {
      {"the picture's own size", 768, 512, false, {0, 0, 768, 512}},
      {"room for twice, bars round it", 1600, 1100, false, {32, 38, 1536, 1024}},
      {"wider than twice, not taller", 2000, 1023, false, {616, 255, 768, 512}},
      {"a fullscreen with --fit", 1920, 1080, true, {150, 0, 1620, 1080}},
      {"smaller than the picture", 600, 600, false, {0, 100, 600, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const PictureRect at = Letterbox(c.W, c.H, c.Fill);
    EXPECT_EQ(at.X, c.At.X);
    EXPECT_EQ(at.Y, c.At.Y);
    EXPECT_EQ(at.W, c.At.W);
    EXPECT_EQ(at.H, c.At.H);
  }
}

// The window's first size on common displays' usable areas, and how a
// fullscreen of each shows the picture.
TEST(Letterbox, TheWindowFitsTheDisplayAndAFullscreenFillsIt) {
  struct Case {
    const char* Name;
    int W, H;
    int WindowScale;
    bool AutoFills;  // a fullscreen by default: as large as the shape allows
  };
  const Case cases[] = {
      {"1920 x 1080", 1920, 1080, 2, false},
      {"1920 x 1080 under a 40-pixel panel", 1920, 1040, 1, false},
      {"1366 x 768", 1366, 768, 1, true},
      {"1280 x 1024", 1280, 1024, 1, true},
      {"2560 x 1440", 2560, 1440, 2, true},
      {"3840 x 2160", 3840, 2160, 4, false},
      {"smaller than the picture", 640, 480, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FittingWindowScale(c.W, c.H), c.WindowScale);
    EXPECT_EQ(FillsFullscreen(c.W, c.H, FullscreenSize::Auto), c.AutoFills);
    EXPECT_TRUE(FillsFullscreen(c.W, c.H, FullscreenSize::Fill));
    EXPECT_FALSE(FillsFullscreen(c.W, c.H, FullscreenSize::WholeMultiple));
  }
}

}  // namespace
}  // namespace pomute
