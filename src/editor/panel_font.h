// The small one-bit font of the editor's panel (13 pixels high, made by
// tools/make_editor_font.py), for the words on its 16-pixel rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gfx/surface.h"

namespace pomute::editor {

constexpr int TextHeight = 13;

// The width of UTF-8 text as drawn; a character without a glyph counts as
// "?".
int TextWidth(std::string_view text);

// Draws the text with its top-left corner at (x, y) in `ink`, clipped to
// the surface and to the right edge `right`; returns the width drawn.
int DrawText(Surface& target, int x, int y, std::string_view text, Pixel ink, int right = 1 << 30);

// The text in lines of at most `width` pixels: broken at a space, after a
// "/" of a path, or between two Japanese characters, and anywhere in a
// word too long for a line.
std::vector<std::string> WrapText(std::string_view text, int width);

// The first character of the text that the font lacks, or 0.
char32_t FirstMissingGlyph(std::string_view text);

}  // namespace pomute::editor
