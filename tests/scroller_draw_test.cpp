// Drawing the side-scroller: the background's two pieces, the animation
// clock, the hero, the enemies, their shots and the bat's phases.
#include <gtest/gtest.h>

#include "modes/scroller_draw.h"
#include "modes/scroller_hero.h"
#include "modes/scroller_world.h"

namespace pomute {
namespace {

// Sheets whose every picture is a solid square of its own colour.
struct ScrollerDraw : ::testing::Test {
  SpriteSheets sheets;
  Surface back{768, 512};
  GameState s;

  // The colours of hero, bat, enemies and shots all differ, and none has 250 in the blue byte, so
  // one pixel tells which picture and frame was drawn, and blue 250 means background.
  static Pixel BatColour(int phase) { return Rgb(200, 10 * phase, 1); }
  static Pixel ActorColour(int kind, int frame) { return Rgb(kind, frame, 99); }
  static Pixel ShotColour(int frame) { return Rgb(7, 7, frame); }
  static constexpr Pixel Standing = Rgb(1, 2, 3);
  static constexpr Pixel Swinging = Rgb(4, 5, 6);

  // pair[0] takes the colour and pair[1] is the mask. Black in the mask makes a pixel opaque; the
  // rest of the mask starts White, so the black picture around each square stays transparent.
  static void Square(std::array<Surface, 2>& pair, int x, int y, int size, Pixel colour) {
    for (int j = y; j < y + size; ++j)
      for (int i = x; i < x + size; ++i) {
        pair[0].Set(i, j, colour);
        pair[1].Set(i, j, Black);
      }
  }

  ScrollerDraw() {
    sheets.Piccharbmp = {Surface(992, 64, Black), Surface(992, 64, White)};
    sheets.Picballbmp = {Surface(64, 16, Black), Surface(64, 16, White)};
    sheets.Picscrollbmp = Surface(768, 512);
    // Each column is coded into its colour, high byte in red and low byte in green, because 768
    // columns do not fit in one byte. Column 410 becomes Rgb(1, 154, 250), and TileColumn turns it
    // back as 1 * 256 + 154.
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 768; ++x) sheets.Picscrollbmp.Set(x, y, Rgb(x >> 8, x & 255, 250));
    Square(sheets.Piccharbmp, 0, 0, 32, Standing);
    Square(sheets.Piccharbmp, 32, 0, 32, Swinging);
    for (int p = 0; p < 3; ++p) Square(sheets.Piccharbmp, 32 * p, 32, 32, BatColour(p));
    // Each kind has two 32-pixel frames side by side, starting at x 352 for kind 1. Kind 10's
    // frame 1 starts at 960 and ends at 992, the sheet's full width.
    for (int k = 1; k <= 10; ++k)
      for (int f = 0; f < 2; ++f) Square(sheets.Piccharbmp, 64 * k + 288 + 32 * f, 0, 32, ActorColour(k, f));
    for (int f = 0; f < 2; ++f) Square(sheets.Picballbmp, 16 * f, 0, 16, ShotColour(f));
    s.ScrollX = 0;
    PlaceHero(s, 0);
  }
  // The tile column shown at back-buffer x, from a spot no sprite covers.
  int TileColumn(int x) const {
    const Pixel p = back.At(x, 100);
    return static_cast<int>(((p >> 16) & 255) * 256 + ((p >> 8) & 255));
  }
};

TEST_F(ScrollerDraw, TheBackgroundMovesWithTheWorldInTwoPieces) {
  // At ScrollX 99 the first piece shows columns 99 to 767 and is 669 pixels wide, so x 668 is its
  // last column and x 669 starts the second piece at column 0. 1536 is twice 768 and looks like 0;
  // 15000 % 768 is 408.
  const struct {
    int16_t scrollX;
    int x, column;
  } cases[] = {
      {0, 0, 0},     {0, 767, 767},   {99, 0, 99},    {99, 668, 767}, {99, 669, 0},
      {99, 767, 98}, {1536, 0, 0},    {1536, 767, 767}, {15000, 0, 15000 % 768},
  };
  for (const auto& c : cases) {
    s.ScrollX = c.scrollX;
    DrawScroller(s, sheets, back, 0);
    EXPECT_EQ(TileColumn(c.x), c.column) << "ScrollX " << c.scrollX << " x " << c.x;
  }
}

TEST_F(ScrollerDraw, TheAnimationFrameFlipsOnEveryEleventhFrame) {
  std::vector<int> flips;
  int16_t last = s.RunScrollerMode.AnimFrame;
  for (int frame = 1; frame <= 40; ++frame) {
    DrawScroller(s, sheets, back, 0);
    if (s.RunScrollerMode.AnimFrame != last) flips.push_back(frame);
    last = s.RunScrollerMode.AnimFrame;
  }
  EXPECT_EQ(flips, (std::vector<int>{11, 22, 33}));
}

TEST_F(ScrollerDraw, ActorsOnScreenAndShotsInFlightShowInTheCurrentFrame) {
  s.Actors[3] = ActorRecord{};
  s.Actors[3].Kind = ActorDasher;
  s.Actors[3].X = 600;
  s.Actors[3].Y = 400;
  s.Actors[4].Kind = ActorWalker;
  s.Actors[4].X = 400;
  s.Actors[4].Y = 0.3;  // rounds to 0: not drawn
  PlaceActors(s);
  s.Actors[5].ShotActive = 1;
  s.Actors[5].ShotX = 100;
  s.Actors[5].ShotY = 200;
  s.Actors[6].ShotX = 150;  // an old shot, inactive
  s.Actors[6].ShotY = 200;
  PlaceShots(s);
  s.RunScrollerMode.AnimDivider = 10;  // this draw flips to frame 1
  DrawScroller(s, sheets, back, 0);
  EXPECT_EQ(back.At(610, 410), ActorColour(ActorDasher, 1));
  EXPECT_EQ(back.At(410, 10), Rgb(1, 154, 250)) << "background";
  EXPECT_EQ(back.At(105, 205), ShotColour(1));
  EXPECT_EQ(back.At(155, 205), Rgb(0, 155, 250)) << "background";
  EXPECT_EQ(back.At(250, 490), Standing);
}

TEST_F(ScrollerDraw, TheBatShowsPhasesTwoOneZeroOverTheFirstFifteenTicksOfTheSwing) {
  s.Swinging = 1;
  for (int16_t tick = 1; tick < 30; ++tick) {
    back.Fill(Black);
    DrawScroller(s, sheets, back, tick);
    EXPECT_EQ(back.At(250, 490), Swinging);
    // Bat pictures are 32 x 32 at x 272, their tops 8 lower for each phase.
    auto batAt = [&](int top) { return back.At(290, top + 16); };
    if (tick < 5) {
      EXPECT_EQ(batAt(472), BatColour(2)) << tick;
    } else if (tick < 10) {
      EXPECT_EQ(batAt(480), BatColour(1)) << tick;
      // Row 477 lies inside phase 2's square, rows 472 to 503, but above phase 1's, which starts
      // at 480. This fails if the picture changes without moving down.
      EXPECT_NE(back.At(290, 477), BatColour(1)) << tick;
    } else if (tick < 15) {
      EXPECT_EQ(batAt(488), BatColour(0)) << tick;
    } else {
      // Column 290 is right of the hero, whose box ends at 272, so of hero and bat only the bat
      // could cover the background here. Steps of 4 rows cannot jump over a 32-pixel picture.
      for (int y = 440; y < 512; y += 4) EXPECT_EQ(back.At(290, y) & 0xFF, 250u) << tick;
    }
  }
  s.Swinging = 0;
  DrawScroller(s, sheets, back, 3);
  EXPECT_EQ(back.At(290, 488) & 0xFF, 250u) << "no bat without a swing";
  EXPECT_EQ(back.At(250, 490), Standing);
}

}  // namespace
}  // namespace pomute
