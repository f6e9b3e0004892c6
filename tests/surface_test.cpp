/*
 * Checks how pixels are combined, clipped and scaled when one surface is drawn onto another. The
 * clipping tests draw from Traced, so a pixel found in the target tells which source position it
 * came from. Their targets start White, so an untouched pixel can be told from a copied one.
 */
#include <gtest/gtest.h>

#include "gfx/surface.h"

namespace pomute {
namespace {

// The pixel value that names source position (x, y).
constexpr Pixel Pos(int x, int y) { return static_cast<Pixel>(x * 4096 + y + 1); }

// A w x h surface whose every pixel names its own position.
Surface Traced(int w, int h) {
  Surface s(w, h);
  // The + 1 in Pos keeps position (0, 0) from being zero, and values stay distinct as long as y +
  // 1 is below 4096.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Set(x, y, Pos(x, y));
  return s;
}

TEST(Blit, AppliesCopyAndAndOrBitwise) {
  const struct {
    RasterOp op;
    Pixel expected;
  } cases[] = {
      {RasterOp::Copy, 0x00F0F000},
      {RasterOp::And, 0x00F00000},
      {RasterOp::Or, 0x00FFF0F0},
  };
  for (const auto& c : cases) {
    Surface dst(2, 2, 0x00FF00F0);
    const Surface src(2, 2, 0x00F0F000);
    Blit(dst, 0, 0, 2, 2, src, 0, 0, c.op);
    EXPECT_EQ(dst.At(1, 1), c.expected);
  }
}

TEST(Blit, MaskThenSheetDrawsOnlyTheOpaquePixels) {
  Surface target(2, 1, Rgb(9, 9, 9));
  Surface mask(2, 1);
  mask.Set(1, 0, White);  // left opaque, right transparent
  Surface sheet(2, 1);
  sheet.Set(0, 0, Rgb(200, 10, 10));
  // The And must come first: the black mask pixel clears (9, 9, 9) to zero and the white one keeps
  // it. The Or then adds the sheet's colour on the left and black on the right, which changes
  // nothing.
  Blit(target, 0, 0, 2, 1, mask, 0, 0, RasterOp::And);
  Blit(target, 0, 0, 2, 1, sheet, 0, 0, RasterOp::Or);
  EXPECT_EQ(target.At(0, 0), Rgb(200, 10, 10));
  EXPECT_EQ(target.At(1, 0), Rgb(9, 9, 9));
}

TEST(Blit, ClipsToTheTargetOnEverySide) {
  const Surface src = Traced(10, 10);
  Surface dst(4, 4, White);
  Blit(dst, -2, -3, 10, 10, src, 0, 0, RasterOp::Copy);
  EXPECT_EQ(dst.At(0, 0), Pos(2, 3));
  EXPECT_EQ(dst.At(3, 3), Pos(5, 6));

  Surface right(4, 4, White);
  Blit(right, 3, 2, 10, 10, src, 0, 0, RasterOp::Copy);
  EXPECT_EQ(right.At(3, 2), Pos(0, 0));
  EXPECT_EQ(right.At(2, 2), White);
  EXPECT_EQ(right.At(3, 1), White);

  Surface away(4, 4, White);
  Blit(away, 100, -100, 10, 10, src, 0, 0, RasterOp::Copy);
  EXPECT_EQ(away.At(0, 0), White);
}

TEST(Blit, ReadsNothingBeyondTheSheetsEdge) {
  const Surface src = Traced(4, 4);
  Surface dst(8, 8, White);
  // Target (x, y) reads source (x - 2, y + 2), so only columns 2 to 5 of rows 0 and 1 have a
  // source pixel.
  Blit(dst, 0, 0, 8, 8, src, -2, 2, RasterOp::Copy);
  EXPECT_EQ(dst.At(0, 0), White) << "left of the sheet";
  EXPECT_EQ(dst.At(2, 0), Pos(0, 2));
  EXPECT_EQ(dst.At(5, 1), Pos(3, 3));
  EXPECT_EQ(dst.At(6, 0), White) << "right of the sheet";
  EXPECT_EQ(dst.At(2, 2), White) << "below the sheet";
}

TEST(StretchBlit, EnlargesAndShrinksByNearestPixelWithoutBlending) {
  Surface src(2, 2);
  src.Set(0, 0, White);
  src.Set(1, 1, White);
  Surface big(3, 3, Rgb(1, 1, 1));
  StretchBlit(big, 0, 0, 3, 3, src, 0, 0, 2, 2, RasterOp::Copy);
  // Target column i samples source column floor(i * 2 / 3): 0, 0, 1.
  const Pixel expected[3][3] = {
      {White, White, Black}, {White, White, Black}, {Black, Black, White}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(big.At(x, y), expected[y][x]) << x << "," << y;

  const Surface traced = Traced(512, 297);
  Surface panel(256, 256);
  StretchBlit(panel, 0, 0, 256, 256, traced, 0, 0, 512, 297, RasterOp::Copy);
  EXPECT_EQ(panel.At(0, 0), Pos(0, 0));
  EXPECT_EQ(panel.At(100, 100), Pos(200, 116));  // 100*512/256, 100*297/256
  EXPECT_EQ(panel.At(255, 255), Pos(510, 295));
}

TEST(StretchBlit, ClipsTheTargetAndSkipsSourceBeyondTheEdge) {
  const Surface src = Traced(2, 2);
  Surface dst(3, 3, White);
  // The scale comes from the full 4 x 4 target, not its clipped part: target column 0 is the third
  // of four, and 2 * 2 / 4 gives source column 1.
  StretchBlit(dst, -2, -2, 4, 4, src, 0, 0, 2, 2, RasterOp::Copy);
  EXPECT_EQ(dst.At(0, 0), Pos(1, 1));
  EXPECT_EQ(dst.At(1, 1), Pos(1, 1));
  EXPECT_EQ(dst.At(2, 2), White);

  Surface beyond(4, 4, White);
  // Column 1 maps to source column 2, past the 2-pixel width, so it is skipped rather than clamped
  // to the edge.
  StretchBlit(beyond, 0, 0, 4, 4, src, 1, 0, 4, 4, RasterOp::Copy);
  EXPECT_EQ(beyond.At(0, 0), Pos(1, 0));
  EXPECT_EQ(beyond.At(1, 0), White);
}

}  // namespace
}  // namespace pomute
