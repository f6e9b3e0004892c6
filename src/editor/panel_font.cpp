/*
 * Measures and draws UTF-8 text with a glyph table compiled into the program. TextWidth and
 * DrawText decode the text and look up glyphs the same way, so a measured width matches the pen's
 * full advance. FirstMissingGlyph uses the lookup without the "?" fallback, which is how it can
 * tell a gap.
 */
#include "editor/panel_font.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "shell/utf8.h"

namespace pomute::editor {

namespace {

struct Glyph {
  char32_t Code;
  int Width;
  std::array<uint16_t, TextHeight> Rows;  // bit 15 the leftmost pixel
};

// Must be sorted by Code, ascending, because Find searches it by halving.
constexpr Glyph kGlyphs[] = {
#include "editor/panel_font_glyphs.inc"
};

const Glyph* Find(char32_t code) {
  const auto* end = std::end(kGlyphs);
  const auto* found = std::lower_bound(std::begin(kGlyphs), end, code,
                                       [](const Glyph& g, char32_t c) { return g.Code < c; });
  return found != end && found->Code == code ? found : nullptr;
}

const Glyph* FindOrQuestion(char32_t code) {
  const Glyph* g = Find(code);
  // The table must hold "?": callers use the result without a null test.
  return g != nullptr ? g : Find(U'?');
}

}  // namespace

int TextWidth(std::string_view text) {
  int width = 0;
  for (const char32_t c : DecodeUtf8(text)) width += FindOrQuestion(c)->Width;
  return width;
}

int DrawText(Surface& target, int x, int y, std::string_view text, Pixel ink, int right) {
  const int start = x;
  right = std::min(right, target.Width());
  for (const char32_t c : DecodeUtf8(text)) {
    const Glyph& g = *FindOrQuestion(c);
    for (int row = 0; row < TextHeight; ++row) {
      const int py = y + row;
      if (py < 0 || py >= target.Height()) continue;
      const uint16_t bits = g.Rows[static_cast<size_t>(row)];
      // A blank row has no bits and is skipped at once.
      for (int col = 0; col < 16 && bits != 0; ++col) {
        const int px = x + col;
        if ((bits & (0x8000 >> col)) != 0 && px >= 0 && px < right) target.Set(px, py, ink);
      }
    }
    x += g.Width;
    if (x >= right) break;
  }
  // Whole advances are counted, so a glyph cut off at the right edge still adds its full Width.
  return x - start;
}

char32_t FirstMissingGlyph(std::string_view text) {
  for (const char32_t code : DecodeUtf8(text))
    if (Find(code) == nullptr) return code;
  return 0;
}

}  // namespace pomute::editor
