// Composing the window's picture into foreign pixels, and the paused marker.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/compose.h"
#include "gfx/paused_marker.h"

namespace pomute {
namespace {

// A screen whose every back-buffer pixel and panel pixel tells where it is.
Screen MarkedScreen(bool panelVisible) {
  Screen screen;
  for (int y = 0; y < Screen::Height; ++y) {
    for (int x = 0; x < Screen::Width; ++x) screen.BackBuffer.Set(x, y, Rgb(1, y & 255, x & 255));
    for (int x = 0; x < screen.Picture1.Width(); ++x) screen.Picture1.Set(x, y, Rgb(2, y & 255, x & 255));
  }
  screen.PanelVisible = panelVisible;
  return screen;
}

TEST(ComposeInto, MatchesTheComposedPictureAtEveryScale) {
  for (const bool panel : {false, true}) {
    const Screen screen = MarkedScreen(panel);
    Surface expected;
    screen.Compose(expected);
    for (const int scale : {1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << "panel " << panel << " scale " << scale);
      // Rows wider than the picture, with a guard colour in the margin.
      const int pitch = Screen::Width * scale + 5;
      constexpr Pixel kGuard = 0xDEADBE;
      std::vector<Pixel> target(static_cast<size_t>(pitch) * Screen::Height * scale, kGuard);
      ComposeInto(screen, target.data(), pitch, scale);
      int wrong = 0;
      for (int y = 0; y < Screen::Height * scale; ++y) {
        for (int x = 0; x < pitch; ++x) {
          const Pixel want = x < Screen::Width * scale ? expected.At(x / scale, y / scale) : kGuard;
          if (target[static_cast<size_t>(y) * pitch + x] != want && ++wrong <= 3) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(PausedMarker, DrawsInkOnAPlateInsideItsBoxOnlyInEitherLanguage) {
  constexpr Pixel kBackground = Rgb(0, 128, 0);
  const MarkerBox box = PausedMarkerBox();
  ASSERT_GE(box.X, 0);
  ASSERT_GE(box.Y, 0);
  EXPECT_LE(box.X + box.Width, Screen::PanelX) << "the marker stays on the playfield";
  EXPECT_LE(box.Y + box.Height, Screen::Height);
  Surface pictures[2];
  for (int set = 0; set < 2; ++set) {
    SCOPED_TRACE(set == 0 ? "Japanese" : "English");
    Surface& picture = pictures[set];
    picture = Surface(Screen::Width, Screen::Height, kBackground);
    DrawPausedMarker(picture, set == 0 ? Language::Japanese : Language::English);
    int ink = 0;
    int outside = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const bool inBox = x >= box.X && x < box.X + box.Width && y >= box.Y && y < box.Y + box.Height;
        if (!inBox && picture.At(x, y) != kBackground) ++outside;
        if (inBox && picture.At(x, y) == kBackground) ++outside;
        if (inBox && picture.At(x, y) == White) ++ink;
      }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(ink, 300) << "the glyphs and a border";
  }
  EXPECT_NE(pictures[0].Pixels(), pictures[1].Pixels()) << "other words on the same plate";
}

}  // namespace
}  // namespace pomute
