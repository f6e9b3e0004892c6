#include "editor/panel_font.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pomute::editor {

namespace {

struct Glyph {
  char32_t Code;
  int Width;
  std::array<uint16_t, TextHeight> Rows;  // bit 15 the leftmost pixel
};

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
  return g != nullptr ? g : Find(U'?');
}

// The next character of UTF-8 text from `i`; malformed bytes come out as
// U+FFFD, one a byte.
char32_t NextCharacter(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = byte(i + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return code;
}

}  // namespace

int TextWidth(std::string_view text) {
  int width = 0;
  for (size_t i = 0; i < text.size();) width += FindOrQuestion(NextCharacter(text, i))->Width;
  return width;
}

int DrawText(Surface& target, int x, int y, std::string_view text, Pixel ink, int right) {
  const int start = x;
  right = std::min(right, target.Width());
  for (size_t i = 0; i < text.size();) {
    const Glyph& g = *FindOrQuestion(NextCharacter(text, i));
    for (int row = 0; row < TextHeight; ++row) {
      const int py = y + row;
      if (py < 0 || py >= target.Height()) continue;
      const uint16_t bits = g.Rows[static_cast<size_t>(row)];
      for (int col = 0; col < 16 && bits != 0; ++col) {
        const int px = x + col;
        if ((bits & (0x8000 >> col)) != 0 && px >= 0 && px < right) target.Set(px, py, ink);
      }
    }
    x += g.Width;
    if (x >= right) break;
  }
  return x - start;
}

char32_t FirstMissingGlyph(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const char32_t code = NextCharacter(text, i);
    if (Find(code) == nullptr) return code;
  }
  return 0;
}

}  // namespace pomute::editor
