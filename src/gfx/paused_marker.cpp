/*
 * Paints the pause marker straight into the picture's pixels from glyphs kept as text, so it needs
 * no sprite sheet or font. PausedMarkerBox works out the plate's place from the constants alone,
 * and DrawPausedMarker takes its layout from that box, so the size reported and the size drawn
 * agree. Every pixel goes through FillClipped, which makes a picture smaller than the plate
 * harmless.
 */
#include "gfx/paused_marker.h"

namespace pomute {

namespace {

constexpr int kGlyphSize = 16;
constexpr int kZoom = 2;
constexpr int kGap = 4;      // between glyphs, in picture pixels
constexpr int kPadding = 10;  // between the plate's edge and the glyphs
constexpr int kBorder = 2;
constexpr int kGlyphCount = 4;

constexpr Pixel kPlate = Rgb(24, 24, 56);
constexpr Pixel kInk = White;

// 一, 時, 停, 止: '#' is ink.
constexpr const char* kGlyphs[kGlyphCount][kGlyphSize] = {
    {
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        ".##############.",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    },
    {
        "..........#.....",
        ".......#######..",
        ".####.....#.....",
        ".#..#.##########",
        ".#..#...........",
        ".#..#.##########",
        ".####.......#...",
        ".#..#...#...#...",
        ".#..#....#..#...",
        ".#..#....#..#...",
        ".####.......#...",
        "............#...",
        "............#...",
        "..........###...",
        "................",
        "................",
    },
    {
        "...#......#.....",
        "..#..###########",
        "..#.............",
        ".##....#######..",
        "#.#....#.....#..",
        "..#....#######..",
        "..#.............",
        "..#..###########",
        "..#..#.........#",
        "..#....#######..",
        "..#.......#.....",
        "..#.......#.....",
        "..#.......#.....",
        "..#.......#.....",
        "..#.....###.....",
        "................",
    },
    {
        "................",
        ".......#........",
        ".......#........",
        ".......#........",
        ".......#........",
        ".......######...",
        "...#...#........",
        "...#...#........",
        "...#...#........",
        "...#...#........",
        "...#...#........",
        "...#...#........",
        "...#...#........",
        "################",
        "................",
        "................",
    },
};

// Tests each pixel because Surface::Set does no bounds check of its own. A zero or negative width
// or height runs no loop and draws nothing.
void FillClipped(Surface& s, int x0, int y0, int w, int h, Pixel p) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (s.Contains(x, y)) s.Set(x, y, p);
    }
  }
}

}  // namespace

// Four doubled glyphs and three gaps take 4 * 32 + 3 * 4 = 140 pixels; padding makes the plate 160
// x 52, with its corner at (176, 230).
MarkerBox PausedMarkerBox() {
  const int glyphs = kGlyphCount * kGlyphSize * kZoom + (kGlyphCount - 1) * kGap;
  const int width = glyphs + 2 * kPadding;
  const int height = kGlyphSize * kZoom + 2 * kPadding;
  // The middle of the 512 x 512 playfield.
  return MarkerBox{256 - width / 2, 256 - height / 2, width, height};
}

void DrawPausedMarker(Surface& picture) {
  const MarkerBox box = PausedMarkerBox();
  // The border is what remains of a full ink rectangle once the smaller plate is painted over it,
  // so this order matters.
  FillClipped(picture, box.X, box.Y, box.Width, box.Height, kInk);
  FillClipped(picture, box.X + kBorder, box.Y + kBorder, box.Width - 2 * kBorder, box.Height - 2 * kBorder,
              kPlate);
  for (int g = 0; g < kGlyphCount; ++g) {
    // Glyphs start 32 + 4 = 36 pixels apart, at x 186, 222, 258 and 294; the last ends at 326, ten
    // short of the plate's right edge at 336.
    const int left = box.X + kPadding + g * (kGlyphSize * kZoom + kGap);
    const int top = box.Y + kPadding;
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int col = 0; col < kGlyphSize; ++col) {
        if (kGlyphs[g][row][col] == '#') {
          FillClipped(picture, left + col * kZoom, top + row * kZoom, kZoom, kZoom, kInk);
        }
      }
    }
  }
}

}  // namespace pomute
