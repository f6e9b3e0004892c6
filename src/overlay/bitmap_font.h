// The overlay's bitmap font: one-bit glyphs 18 pixels high and up to 16
// wide, read from the font file that tools/make_font.py makes
// (データ/フォント.txt), drawn in whole pixels at a whole zoom so that
// they stay crisp at every window scale.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/overlay_layer.h"
#include "shell/utf8.h"

namespace pomute {

struct Glyph {
  char32_t Code = 0;
  int Width = 0;
  std::array<uint16_t, 18> Rows{};  // top bit the leftmost pixel
};

class BitmapFont {
 public:
  static constexpr int Height = 18;

  // On a bad file returns false with one line naming the line and what is
  // wrong; the font is then empty.
  bool Parse(const std::string& text, std::string& error);
  bool Load(const std::filesystem::path& path, std::string& error);

  // The glyph of a character, or null when the font has none.
  const Glyph* Find(char32_t code) const;

  // The width of UTF-8 text drawn at zoom 1 (a character without a glyph
  // counts as the width of "?").
  int Width(std::string_view text) const;

  // The first character of the text that has no glyph, or 0.
  char32_t FirstMissing(std::string_view text) const;

  // Draws the text with its top-left corner at (x, y), each font pixel a
  // zoom x zoom square of `ink`; returns the width drawn. A character
  // without a glyph draws as "?". Marks nothing as used on the layer.
  int Draw(OverlayLayer& layer, int x, int y, std::string_view text, Pixel ink, int zoom = 1) const;

  size_t Size() const { return glyphs_.size(); }

 private:
  const Glyph* FindOrQuestion(char32_t code) const;
  std::vector<Glyph> glyphs_;  // sorted by code
};


}  // namespace pomute
