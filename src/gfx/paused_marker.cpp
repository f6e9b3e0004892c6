/*
 * Builds the marker from dot patterns held as strings, with no bitmap involved. PausedMarkerBox
 * works out the plate from the kanji's measures alone; DrawPausedMarker fills that plate and then
 * has DrawGlyphRun stamp one of the two glyph sets on it. Both draw through FillClipped, which
 * drops the pixels that fall off the picture. Nothing is kept between calls, so the marker must be
 * drawn again once the picture under it has been repainted.
 */
#include "gfx/paused_marker.h"

#include <cstddef>

namespace pomute {

namespace {

// The rows of every glyph and also the width of a kanji; the letters share the height but have a
// width of their own.
constexpr int kGlyphSize = 16;
constexpr int kZoom = 2;
constexpr int kGap = 4;      // between glyphs, in picture pixels
constexpr int kPadding = 10;  // between the plate's edge and the glyphs
// The rim is what stays visible of the ink-coloured rectangle once the smaller dark one is laid on
// it.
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

// P, A, U, S, E, D: ten dots wide, so that the six letters and their gaps
// take the width of the four kanji and the plate stays as it is.
constexpr int kLetterWidth = 10;
// Six letters take 6 x 10 x 2 + 5 x 4 = 140 pixels, as do four kanji with 4 x 16 x 2 + 3 x 4 =
// 140. Changing a count, a width, the zoom or the gap can break this match, and the side margins
// then differ between the languages.
constexpr int kLetterCount = 6;
constexpr const char* kLetters[kLetterCount][kGlyphSize] = {
    {"..........", "########..", "#########.", "##.....###", "##......##", "##......##", "##.....###",
     "#########.", "########..", "##........", "##........", "##........", "##........", "##........",
     "##........", ".........."},
    {"..........", "...####...", "..######..", ".###..###.", "###....###", "##......##", "##......##",
     "##......##", "##########", "##########", "##......##", "##......##", "##......##", "##......##",
     "##......##", ".........."},
    {"..........", "##......##", "##......##", "##......##", "##......##", "##......##", "##......##",
     "##......##", "##......##", "##......##", "##......##", "##......##", "###....###", ".########.",
     "..######..", ".........."},
    {"..........", "..######..", ".########.", "###....###", "##......##", "###.......", ".######...",
     "..#######.", "......####", "........##", "........##", "##......##", "###....###", ".########.",
     "..######..", ".........."},
    {"..........", "##########", "##########", "##........", "##........", "##........", "##........",
     "#########.", "#########.", "##........", "##........", "##........", "##........", "##########",
     "##########", ".........."},
    {"..........", "#######...", "########..", "##....###.", "##.....###", "##......##", "##......##",
     "##......##", "##......##", "##......##", "##......##", "##.....###", "##....###.", "########..",
     "#######...", ".........."},
};

// Covers x0 to x0 + w - 1 and y0 to y0 + h - 1; a zero or negative size draws nothing. Each pixel
// is tested by itself, so a box partly off the surface still gets the part that lies on it.
void FillClipped(Surface& s, int x0, int y0, int w, int h, Pixel p) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (s.Contains(x, y)) s.Set(x, y, p);
    }
  }
}

}  // namespace

MarkerBox PausedMarkerBox() {
  // The glyphs come to 140 pixels, which makes the plate 160 x 52 with its corner at (176, 230).
  const int glyphs = kGlyphCount * kGlyphSize * kZoom + (kGlyphCount - 1) * kGap;
  const int width = glyphs + 2 * kPadding;
  const int height = kGlyphSize * kZoom + 2 * kPadding;
  // The middle of the 512 x 512 playfield.
  return MarkerBox{256 - width / 2, 256 - height / 2, width, height};
}

namespace {

// Draws `count` glyphs `width` dots wide, doubled and set kGap apart, in the
// middle of the marker's plate.
template <size_t Count>
void DrawGlyphRun(Surface& picture, const MarkerBox& box, const char* const (&glyphs)[Count][kGlyphSize],
                  int width) {
  // The count comes from the array's type, but the width has to be passed in because the rows are
  // plain pointers. It must not exceed the length of the row strings, or the loop below reads past
  // their ends.
  const int count = static_cast<int>(Count);
  const int run = count * width * kZoom + (count - 1) * kGap;
  // Half of what the run leaves free goes on each side: (160 - 140) / 2 = 10, so the first glyph
  // starts at x 186.
  const int start = box.X + (box.Width - run) / 2;
  const int top = box.Y + kPadding;
  for (int g = 0; g < count; ++g) {
    // Kanji are 36 pixels apart (186, 222, 258, 294) and letters 24; either way the last one ends
    // at 326, ten short of the plate's right edge.
    const int left = start + g * (width * kZoom + kGap);
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int col = 0; col < width; ++col) {
        if (glyphs[g][row][col] == '#') {
          // One dot becomes a 2 x 2 square: row 7, column 1 of the first kanji fills x 188 to 189
          // and y 254 to 255.
          FillClipped(picture, left + col * kZoom, top + row * kZoom, kZoom, kZoom, kInk);
        }
      }
    }
  }
}

}  // namespace

void DrawPausedMarker(Surface& picture, Language words) {
  const MarkerBox box = PausedMarkerBox();
  // Painted from the back forwards: the whole box in ink, the plate inset by the border, then the
  // glyphs. In another order a later fill would cover what was drawn before it.
  FillClipped(picture, box.X, box.Y, box.Width, box.Height, kInk);
  FillClipped(picture, box.X + kBorder, box.Y + kBorder, box.Width - 2 * kBorder, box.Height - 2 * kBorder,
              kPlate);
  if (words == Language::English) {
    DrawGlyphRun(picture, box, kLetters, kLetterWidth);
  } else {
    DrawGlyphRun(picture, box, kGlyphs, kGlyphSize);
  }
}

}  // namespace pomute
