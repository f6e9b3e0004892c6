/*
 * Measures, draws and wraps UTF-8 text with a static table of one-bit glyphs. Measuring and
 * drawing share one lookup with a "?" fallback, so TextWidth gives the advance DrawText makes when
 * nothing is clipped. WrapText walks the bytes character by character and measures each with
 * TextWidth.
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

// Must be in ascending order of Code, because Find is a binary search, and must hold "?", because
// callers of FindOrQuestion use its result without a null test.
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
      for (int col = 0; col < 16 && bits != 0; ++col) {
        const int px = x + col;
        if ((bits & (0x8000 >> col)) != 0 && px >= 0 && px < right) target.Set(px, py, ink);
      }
    }
    x += g.Width;
    // The glyph that reaches the edge still counts in full, so the returned width can exceed right
    // - start.
    if (x >= right) break;
  }
  return x - start;
}

namespace {

// The bytes of the UTF-8 character that starts at `at`.
size_t CharLength(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // A stray continuation byte (0x80 to 0xbf) counts as one character, and a broken sequence ends
  // before the first byte that does not continue it. The length is thus at least 1 and WrapText
  // moves on.
  size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  length = std::min(length, text.size() - at);
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xc0) != 0x80) return k;
  }
  return length;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && text[start] == ' ') ++start;
    if (start == text.size()) break;
    int used = 0;
    size_t end = start;
    size_t breakAt = std::string_view::npos;  // where the line may end
    size_t resume = 0;                        // where the next one then starts
    while (end < text.size()) {
      const size_t length = CharLength(text, end);
      const std::string_view ch = text.substr(end, length);
      const int w = TextWidth(ch);
      // The first character is taken even when wider than the line, or the loop would never get
      // past it.
      if (used + w > width && end > start) break;
      used += w;
      const bool wide = static_cast<unsigned char>(ch[0]) >= 0xe0;
      const bool nextWide = end + length < text.size() && static_cast<unsigned char>(text[end + length]) >= 0xe0;
      if (ch == " ") {
        breakAt = end;
        resume = end + 1;
      } else if ((ch == "/" && end > start && text[end - 1] != ' ') || wide || nextWide) {
        // After a slash of a path (not the one it starts with), or beside
        // a Japanese character.
        breakAt = end + length;
        resume = end + length;
      }
      end += length;
    }
    if (end == text.size()) {
      lines.emplace_back(text.substr(start));
      break;
    }
    // With 6-pixel characters and width 24, "ab cdef" stops at "d" with breakAt 2 and resume 3,
    // giving "ab", then "cdef". Without a break point the word is cut at end.
    if (breakAt == std::string_view::npos || breakAt <= start) {
      breakAt = end;
      resume = end;
    }
    std::string line(text.substr(start, breakAt - start));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
    start = resume;
  }
  return lines;
}

// Uses Find directly, since the "?" fallback would hide the gap.
char32_t FirstMissingGlyph(std::string_view text) {
  for (const char32_t code : DecodeUtf8(text))
    if (Find(code) == nullptr) return code;
  return 0;
}

}  // namespace pomute::editor
