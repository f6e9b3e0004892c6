/*
 * Draws numbers, banners and masked sprites onto an in-memory 768 x 512 surface and reads single
 * pixels back. The sheet holds each digit's value in its red channel, so one pixel tells which
 * glyph landed there, while the background colour tells that none did. GoogleTest builds a new
 * fixture for each test, so a shake starts unset and then carries over from call to call within
 * that test.
 */
#include <gtest/gtest.h>

#include "gfx/draw.h"

namespace pomute {
namespace {

// Value sheet fixture: digit d is a 32 x 32 glyph of colour (d + 1, 0, 0),
// fully opaque; everything else transparent. A 64-wide banner at x 512 has
// colour (0, 200, 0) on every pixel.
struct DrawFixture : ::testing::Test {
  SpriteSheets sheets;
  Surface target{768, 512, Rgb(0, 0, 99)};
  ShakeState shake;

  DrawFixture() {
    Surface sheet(2672, 32);
    // White keeps the target and black lets the sheet through, so the mask begins wholly
    // transparent.
    Surface mask(2672, 32, White);
    for (int x = 0; x < 320; ++x)
      for (int y = 0; y < 32; ++y) {
        sheet.Set(x, y, Rgb(x / 32 + 1, 0, 0));
        mask.Set(x, y, Black);
      }
    for (int x = 512; x < 576; ++x)
      for (int y = 0; y < 32; ++y) {
        sheet.Set(x, y, Rgb(0, 200, 0));
        mask.Set(x, y, Black);
      }
    sheets.Picvaluebmp = {sheet, mask};
  }

  // The digit drawn in the cell at (x, y), or -1 for none.
  int DigitAt(int x, int y) const {
    const Pixel p = target.At(x, y);
    if (p == Rgb(0, 0, 99)) return -1;
    // Red holds digit + 1: digit 5 is stored as 6 and comes back as 5. A banner pixel has no red,
    // so it also gives -1.
    return static_cast<int>(p >> 16) - 1;
  }
};

TEST_F(DrawFixture, NumbersAreRightAlignedWithoutLeadingZeros) {
  struct Case {
    int32_t value;
    std::vector<int> cells;  // digit per cell, -1 for an empty cell
  };
  // Zero still shows one digit, and 1234 loses its leading 1 because only three cells are drawn.
  const Case cases[] = {
      {0, {-1, -1, 0}},
      {105, {1, 0, 5}},
      {1234, {2, 3, 4}},
      {7, {-1, -1, 7}},
      {40, {-1, 4, 0}},
  };
  for (const auto& c : cases) {
    // Without the refill, the 2 and 3 of 1234 would still stand in the cells that 7 must leave
    // empty.
    target.Fill(Rgb(0, 0, 99));
    DrawNumber(target, sheets, 80, 48, 32, 32, c.value, 3);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(DigitAt(80 + 32 * i + 16, 64), c.cells[static_cast<size_t>(i)])
          << "value " << c.value << " cell " << i;
  }
}

TEST_F(DrawFixture, SmallCellsShrinkTheGlyphs) {
  DrawNumber(target, sheets, 32, 464, 16, 16, 12, 2);
  EXPECT_EQ(DigitAt(32, 464), 1);
  EXPECT_EQ(DigitAt(47, 479), 1);
  EXPECT_EQ(DigitAt(48, 464), 2);
  EXPECT_EQ(DigitAt(63, 479), 2);
  EXPECT_EQ(DigitAt(64, 464), -1);
  EXPECT_EQ(DigitAt(48, 480), -1);
}

// Where the banner's row `row` begins on the k-th call of a shake.
int RowStart(const Surface& target, int row) {
  for (int x = 0; x < target.Width(); ++x)
    if (target.At(x, row) == Rgb(0, 200, 0)) return x;
  return -1;
}

TEST_F(DrawFixture, AShakeClosesByOnePixelPerCallAndEndsStraightOnTheThirtySecond) {
  for (int k = 1; k <= 32; ++k) {
    // The even row's start moves right with each call, so old pixels left standing would make
    // RowStart find call 1's edge again.
    target.Fill(Rgb(0, 0, 99));
    DrawBanner(shake, target, sheets, k, 512, 64, 160, 240);
    // Call 1 puts the even row at 129 and the odd row at 191; call 32 puts both at 160.
    EXPECT_EQ(RowStart(target, 240), 160 - (32 - k)) << "even row, call " << k;
    EXPECT_EQ(RowStart(target, 241), 160 + (32 - k)) << "odd row, call " << k;
  }
  EXPECT_EQ(shake.Active, 0);
  Surface frame32 = target;
  target.Fill(Rgb(0, 0, 99));
  DrawBanner(shake, target, sheets, 33, 512, 64, 160, 240);
  EXPECT_EQ(target.Pixels(), frame32.Pixels()) << "frame 33 stands as frame 32 ended";
  EXPECT_EQ(shake.Active, 0) << "a standing banner leaves the shake alone";
}

TEST_F(DrawFixture, TwoBannersShakingTogetherShareOneShakeAndFinishInSixteenFrames) {
  // Both banners advance the same state, so 16 frames of two calls make up the 32 calls of one
  // shake.
  for (int frame = 1; frame <= 16; ++frame) {
    DrawBanner(shake, target, sheets, frame, 512, 64, 160, 240);
    DrawBanner(shake, target, sheets, frame, 512, 64, 160, 300);
  }
  EXPECT_EQ(shake.Active, 0);
  // The next call, from either banner, starts a fresh shake.
  DrawBanner(shake, target, sheets, 17, 512, 64, 160, 240);
  EXPECT_EQ(shake.ShiftA, -31);
  EXPECT_EQ(shake.ShiftB, 31);
}

TEST_F(DrawFixture, AShakeLeftPartWayContinuesFromThere) {
  for (int k = 1; k <= 10; ++k) DrawBanner(shake, target, sheets, k, 512, 64, 160, 240);
  EXPECT_EQ(shake.ShiftA, -22);
  DrawShaken(shake, target, 0, 0, 64, 32, sheets.Picvaluebmp[0], sheets.Picvaluebmp[1], 512, 0, 8);
  // A restart with the shift of 8 would give -7 here, not -21.
  EXPECT_EQ(shake.ShiftA, -21) << "the new shift matters only when a shake starts";
}

TEST_F(DrawFixture, MaskedSpritesKeepTheTargetWhereTransparent) {
  // Target x 610 reads sheet x 310, inside digit 9, and x 630 reads 330, past the digits.
  DrawMasked(target, 600, 0, 64, 32, sheets.Picvaluebmp[0], sheets.Picvaluebmp[1], 300, 0, 64, 32);
  EXPECT_EQ(target.At(610, 5), Rgb(10, 0, 0)) << "the last digit's pixels";
  EXPECT_EQ(target.At(630, 5), Rgb(0, 0, 99)) << "transparent beyond x 320 of the sheet";
}

}  // namespace
}  // namespace pomute
