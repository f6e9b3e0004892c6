/*
 * Reads a text font into a sorted table of one-bit glyphs, then measures and draws UTF-8 text with
 * it. Load hands the file's text to Parse, which replaces the table as a whole or leaves it empty.
 * Find does a binary search, so the table's order matters. Width and Draw both look glyphs up
 * through FindOrQuestion, so that measured and drawn widths agree.
 */
#include "overlay/bitmap_font.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pomute {

namespace {

bool ParseHex(std::string_view word, uint32_t limit, uint32_t& out) {
  // Eight hex digits fill 32 bits exactly, so the value built below cannot overflow before it
  // meets the limit.
  if (word.empty() || word.size() > 8) return false;
  uint32_t value = 0;
  for (const char c : word) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  if (value > limit) return false;
  out = value;
  return true;
}

// The views point into the line, so they hold only until the next line is read into it. A carriage
// return counts as a blank because Load opens the file in binary.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

bool BitmapFont::Parse(const std::string& text, std::string& error) {
  // Cleared first, so that each failing return below leaves the font empty.
  glyphs_.clear();
  std::vector<Glyph> glyphs;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (words.size() != 2 + Height) return fail("expected CODEPOINT WIDTH and 18 rows");
    Glyph g;
    uint32_t value = 0;
    if (!ParseHex(words[0], 0x10FFFF, value)) return fail("bad code point");
    g.Code = value;
    // Checked before stoi, which throws on text that does not start with a number.
    if (words[1].size() > 2 || words[1].empty() || words[1].find_first_not_of("0123456789") != std::string_view::npos)
      return fail("bad width");
    g.Width = std::stoi(std::string(words[1]));
    if (g.Width < 1 || g.Width > 16) return fail("width outside 1..16");
    for (int r = 0; r < Height; ++r) {
      if (!ParseHex(words[static_cast<size_t>(2 + r)], 0xFFFF, value)) return fail("bad row");
      g.Rows[static_cast<size_t>(r)] = static_cast<uint16_t>(value);
    }
    // Find's binary search relies on strictly rising codes, so a duplicate is refused too.
    if (!glyphs.empty() && glyphs.back().Code >= g.Code) return fail("code points out of order");
    glyphs.push_back(g);
  }
  if (glyphs.empty()) {
    error = "no glyphs";
    return false;
  }
  glyphs_ = std::move(glyphs);
  return true;
}

bool BitmapFont::Load(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be read";
    glyphs_.clear();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!Parse(text.str(), error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

const Glyph* BitmapFont::Find(char32_t code) const {
  // lower_bound gives the first glyph not below the code, which may be a later one or the end,
  // hence the check. The pointer holds until the next Parse or Load.
  const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), code,
                                   [](const Glyph& g, char32_t c) { return g.Code < c; });
  return it != glyphs_.end() && it->Code == code ? &*it : nullptr;
}

// Still null when the font has no "?" either, so callers must test the result.
const Glyph* BitmapFont::FindOrQuestion(char32_t code) const {
  const Glyph* g = Find(code);
  return g != nullptr ? g : Find(U'?');
}

int BitmapFont::Width(std::string_view text) const {
  int width = 0;
  for (const char32_t c : DecodeUtf8(text)) {
    if (const Glyph* g = FindOrQuestion(c)) width += g->Width;
  }
  return width;
}

char32_t BitmapFont::FirstMissing(std::string_view text) const {
  for (const char32_t c : DecodeUtf8(text)) {
    if (Find(c) == nullptr) return c;
  }
  return 0;
}

int BitmapFont::Draw(OverlayLayer& layer, int x, int y, std::string_view text, Pixel ink, int zoom) const {
  zoom = std::max(1, zoom);
  const int start = x;
  for (const char32_t c : DecodeUtf8(text)) {
    const Glyph* g = FindOrQuestion(c);
    if (g == nullptr) continue;
    for (int r = 0; r < Height; ++r) {
      const uint16_t bits = g->Rows[static_cast<size_t>(r)];
      if (bits == 0) continue;
      for (int col = 0; col < g->Width; ++col) {
        // The top bit is column 0: a row of 0xA000 lights columns 0 and 2. At zoom 2 and x 10,
        // column 2 covers pixels 14 and 15.
        if ((bits & (0x8000u >> col)) == 0) continue;
        for (int dy = 0; dy < zoom; ++dy)
          for (int dx = 0; dx < zoom; ++dx) layer.Set(x + col * zoom + dx, y + r * zoom + dy, ink);
      }
    }
    x += g->Width * zoom;
  }
  return x - start;
}

}  // namespace pomute
