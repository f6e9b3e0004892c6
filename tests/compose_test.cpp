// Composing the window's picture into foreign pixels, and the paused marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/compose.h"
#include "gfx/paused_marker.h"

namespace pomute {
namespace {

// A screen whose every back-buffer pixel and panel pixel tells where it is.
Screen MarkedScreen(bool panelVisible) {
  Screen screen;
  for (int y = 0; y < Screen::Height; ++y) {
    // The first component tells the back buffer (1) from the panel picture (2). The mask keeps
    // each coordinate within a byte, so marks repeat every 256 pixels: x = 600 is marked 600 & 255
    // = 88.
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
      // Marked pixels carry a 1 or a 2 in one component and this colour has neither, so a picture
      // pixel left unwritten shows up as surely as a margin pixel overwritten.
      constexpr Pixel kGuard = 0xDEADBE;
      std::vector<Pixel> target(static_cast<size_t>(pitch) * Screen::Height * scale, kGuard);
      ComposeInto(screen, target.data(), pitch, scale);
      int wrong = 0;
      for (int y = 0; y < Screen::Height * scale; ++y) {
        for (int x = 0; x < pitch; ++x) {
          // Integer division maps a block of scale by scale target pixels to one picture pixel: at
          // scale 3, target (7, 4) must equal picture (2, 1).
          const Pixel want = x < Screen::Width * scale ? expected.At(x / scale, y / scale) : kGuard;
          // The count goes up only on a mismatch, and only the first three are reported by
          // position; the check after the loops still sees the full number.
          if (target[static_cast<size_t>(y) * pitch + x] != want && ++wrong <= 3) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// A target that keeps its pixels from frame to frame, as a window's do,
// and what composing each frame into it afresh would have left there.
class KeptTarget {
 public:
  explicit KeptTarget(int scale)
      : scale_(scale), pitch_(Screen::Width * scale + 3), pixels_(static_cast<size_t>(pitch_) * Screen::Height * scale, 0) {}

  // The bands come back by reference from the composer, so the tests turn them into a row list of
  // their own at once, before the next call.
  const std::vector<RowComposer::Band>& Compose(RowComposer& rows, const Screen& screen,
                                                RowComposer::Rows which = RowComposer::Rows::All) {
    return rows.Compose(screen, pixels_.data(), pitch_, scale_, which);
  }
  // The picture rows whose pixels differ from a fresh composition.
  std::vector<int> WrongRows(const Screen& screen) const {
    // Starts at 0 like pixels_, so the margins compare equal unless a composition writes into
    // them.
    std::vector<Pixel> fresh(pixels_.size(), 0);
    ComposeInto(screen, fresh.data(), pitch_, scale_);
    std::vector<int> wrong;
    for (int y = 0; y < Screen::Height; ++y) {
      // One picture row is scale_ target rows: at scale 2, row 100 starts at target row 200 and
      // the comparison covers 200 and 201, margins included.
      const auto from = static_cast<std::ptrdiff_t>(y) * scale_ * pitch_;
      if (!std::equal(fresh.begin() + from, fresh.begin() + from + scale_ * pitch_, pixels_.begin() + from))
        wrong.push_back(y);
    }
    return wrong;
  }

 private:
  int scale_;
  // Must stay declared before pixels_: members are initialised in declaration order, and the size
  // of pixels_ is worked out from this one.
  int pitch_;
  std::vector<Pixel> pixels_;
};

// Flattens bands so that the tests don't depend on how rows are grouped. End is exclusive: First
// 20 and End 23 give 20, 21, 22. A row in two bands would be listed twice and fail the comparison.
std::vector<int> RowsOf(const std::vector<RowComposer::Band>& bands) {
  std::vector<int> rows;
  for (const RowComposer::Band& band : bands) {
    for (int y = band.First; y < band.End; ++y) rows.push_back(y);
  }
  return rows;
}

std::vector<int> Range(int first, int end) {
  std::vector<int> rows;
  for (int y = first; y < end; ++y) rows.push_back(y);
  return rows;
}

// Frame after frame, the kept target shows exactly what a fresh
// composition would, and only the rows that changed are written.
TEST(RowComposer, WritesOnlyTheRowsThatChangedAndKeepsThePictureRight) {
  struct Step {
    const char* What;
    void (*Change)(Screen&, OverlayLayer&);
    // Picture rows, not target rows, so the same list holds at every scale.
    std::vector<int> Written;
  };
  // Each step builds on the screen and layer the earlier ones left, so their order matters. The
  // pixel at x = 600 goes unnoticed only while the panel is shown, and the one at x = 700 counts
  // because the panel has been hidden by then.
  const std::vector<Step> steps = {
      {"the first frame", [](Screen&, OverlayLayer&) {}, Range(0, Screen::Height)},
      {"the same picture again", [](Screen&, OverlayLayer&) {}, {}},
      {"one pixel of the back buffer", [](Screen& s, OverlayLayer&) { s.BackBuffer.Set(3, 100, 0x123456); }, {100}},
      {"a pixel the panel hides", [](Screen& s, OverlayLayer&) { s.BackBuffer.Set(600, 101, 0x654321); }, {}},
      {"a pixel of the panel", [](Screen& s, OverlayLayer&) { s.Picture1.Set(5, 102, 0x111111); }, {102}},
      {"the panel hidden", [](Screen& s, OverlayLayer&) { s.PanelVisible = false; }, Range(0, Screen::Height)},
      {"a half-clear box laid over", [](Screen&, OverlayLayer& l) { l.Fill(l.Use(10, 20, 50, 3), Argb(128, 255, 0, 0)); },
       {20, 21, 22}},
      {"the picture under the box", [](Screen& s, OverlayLayer&) { s.BackBuffer.Set(30, 21, 0x00FF00); }, {21}},
      {"the picture beside the box", [](Screen& s, OverlayLayer&) { s.BackBuffer.Set(700, 22, 0x00FF00); }, {22}},
      {"the box's own pixels", [](Screen&, OverlayLayer& l) { l.Set(11, 20, Argb(255, 0, 0, 255)); }, {20}},
      {"the box grown", [](Screen&, OverlayLayer& l) { l.Use(10, 20, 60, 4); }, {20, 21, 22, 23}},
      {"the layer cleared", [](Screen&, OverlayLayer& l) { l.Clear(); }, {20, 21, 22, 23}},
  };
  for (const int scale : {1, 2}) {
    Screen screen = MarkedScreen(true);
    OverlayLayer layer;
    // The screen holds just a pointer, so what a step does to the layer is seen by the next
    // Compose without setting it again.
    screen.Overlay = &layer;
    RowComposer rows;
    KeptTarget target(scale);
    for (const Step& step : steps) {
      SCOPED_TRACE(::testing::Message() << "scale " << scale << ": " << step.What);
      step.Change(screen, layer);
      // Both checks are needed: rewriting every row would pass the picture check alone, and a row
      // written with wrong pixels would pass this one alone.
      EXPECT_EQ(RowsOf(target.Compose(rows, screen)), step.Written);
      EXPECT_EQ(target.WrongRows(screen), std::vector<int>{});
    }
    SCOPED_TRACE(::testing::Message() << "scale " << scale << ": forgotten");
    // Nothing has changed since the last step, so a full rewrite can only come from the composer
    // having dropped what it remembered.
    rows.Forget();
    EXPECT_EQ(RowsOf(target.Compose(rows, screen)), Range(0, Screen::Height));
  }
}

// For a target that only stands in for the rows under the overlay, the
// other rows are never written, and a row the overlay comes back to is
// written again even when it looks as before.
TEST(RowComposer, TheCoveredRowsAloneWhenAsked) {
  Screen screen = MarkedScreen(false);
  OverlayLayer layer;
  screen.Overlay = &layer;
  // The box starts at y = 5 and is 2 high, so rows 5 and 6 are the covered ones.
  layer.Fill(layer.Use(0, 5, 100, 2), Argb(200, 0, 0, 0));
  RowComposer rows;
  KeptTarget target(1);
  EXPECT_EQ(RowsOf(target.Compose(rows, screen, RowComposer::Rows::Covered)), (std::vector<int>{5, 6}));
  EXPECT_TRUE(rows.Covered(5));
  EXPECT_FALSE(rows.Covered(7));
  // Row 300 does change, but it lies outside the overlay and so must not be written.
  screen.BackBuffer.Set(1, 300, 0x999999);
  EXPECT_EQ(RowsOf(target.Compose(rows, screen, RowComposer::Rows::Covered)), std::vector<int>{});
  const OverlayLayer* kept = screen.Overlay;
  screen.Overlay = nullptr;
  EXPECT_EQ(RowsOf(target.Compose(rows, screen, RowComposer::Rows::Covered)), std::vector<int>{});
  // Covered answers for the latest Compose, which ran without an overlay.
  EXPECT_FALSE(rows.Covered(5));
  screen.Overlay = kept;
  EXPECT_EQ(RowsOf(target.Compose(rows, screen, RowComposer::Rows::Covered)), (std::vector<int>{5, 6}));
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
        // A background pixel inside the box counts as a fault too, so the plate has to fill its
        // whole box.
        if (inBox && picture.At(x, y) == kBackground) ++outside;
        if (inBox && picture.At(x, y) == White) ++ink;
      }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(ink, 300) << "the glyphs and a border";
  }
  // With nothing drawn outside the box in either picture, a difference here must lie on the plate
  // itself.
  EXPECT_NE(pictures[0].Pixels(), pictures[1].Pixels()) << "other words on the same plate";
}

}  // namespace
}  // namespace pomute
