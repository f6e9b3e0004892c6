#!/usr/bin/python3
"""Makes the overlay's bitmap font, data/データ/フォント.txt.

Set-up (Debian):  apt-get install -y python3-pil fonts-mplus
Run from anywhere: /usr/bin/python3 tools/make_font.py

The overlay draws its words (the title's best scores and controls, the
help, the prompts, the results, the menu) with one-bit glyphs 18 pixels
high (M+ at 16 pixels, descenders and all), so that every window scale
shows them as crisp squares. The glyphs
are M+ 1 Medium at 16 pixels, drawn without smoothing: the printable ASCII
characters, and every other character that stands in the overlay's texts
(src/overlay/texts.cpp, the names it gives the keys in key_labels.cpp and
the options screen's options_screen.cpp, and the score tables'
src/tables/table_texts.cpp), so that the file holds just the kana and kanji the
game says. The four arrows, which M+ lacks, are drawn here. Run it again after changing a text; a unit test fails while a
character of a text has no glyph.

File format, one glyph a line after '#' comment lines:
    CODEPOINT WIDTH ROW0 ROW1 ... ROW17
CODEPOINT in hexadecimal, WIDTH the glyph's advance in pixels (1..16), and
each ROW (18 of them) a 4-digit hexadecimal number whose top bit (0x8000) is the
glyph's leftmost pixel. Lines are sorted by code point. The output is the
same byte for byte on every run.
"""

import re
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parent.parent
# Every file of the overlay's words: its own, the keys' names, the options
# screen's, and the score tables' screens.
TEXTS = [ROOT / "src" / "overlay" / "texts.cpp", ROOT / "src" / "overlay" / "key_labels.cpp",
         ROOT / "src" / "overlay" / "options_screen.cpp", ROOT / "src" / "tables" / "table_texts.cpp"]
OUT = ROOT / "data" / "データ" / "フォント.txt"
FONT = "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf"
HEIGHT = 18
SIZE = 16
# M+ at 16 pixels leaves five empty rows over its tallest glyphs; the cell
# starts below them and ends with the lowest descender.
LIFT = 5


# The arrows, which M+ lacks, drawn here: 14 wide, on the capitals' rows.
HAND = {
    "←": [".....#........", "....##........", "...###........", "..####........", ".#############",
          "##############", ".#############", "..####........", "...###........", "....##........",
          ".....#........"],
    "→": ["........#.....", "........##....", "........###...", "........####..", "#############.",
          "##############", "#############.", "........####..", "........###...", "........##....",
          "........#....."],
    "↑": ["......##......", ".....####.....", "....######....", "...########...", "..##########..",
          ".....####.....", ".....####.....", ".....####.....", ".....####.....", ".....####.....",
          ".....####.....", ".....####....."],
    "↓": [".....####.....", ".....####.....", ".....####.....", ".....####.....", ".....####.....",
          ".....####.....", ".....####.....", "..##########..", "...########...", "....######....",
          ".....####.....", "......##......"],
}
HAND_TOP = {"←": 3, "→": 3, "↑": 2, "↓": 2}  # the cell's row where each starts


def hand_glyph(ch):
    grid = HAND[ch]
    rows = [0] * HEIGHT
    for y, line in enumerate(grid):
        for x, c in enumerate(line):
            if c == "#":
                rows[HAND_TOP[ch] + y] |= 0x8000 >> x
    return len(grid[0]) + 1, rows


def characters():
    text = "".join(path.read_text(encoding="utf-8") for path in TEXTS)
    # The characters of the string literals only, not of the comments.
    literals = re.findall(r'"((?:[^"\\\n]|\\.)*)"', text)
    wanted = {chr(c) for c in range(0x20, 0x7F)}
    for literal in literals:
        wanted.update(ch for ch in literal if ord(ch) >= 0x80)
    return sorted(wanted)


def glyph(font, missing, ch):
    if ch in HAND:
        return hand_glyph(ch)
    width = int(round(font.getlength(ch)))
    # A glyph that reaches left of its origin (j) is moved right into its
    # cell, which grows by as much.
    left = min(0, font.getbbox(ch)[0])
    width -= left
    if ch == " ":
        return max(1, width), [0] * HEIGHT
    if width < 1 or width > 16:
        sys.exit(f"make_font: {ch!r} (U+{ord(ch):04X}) is {width} pixels wide")
    img = Image.new("1", (16, HEIGHT + LIFT + 4), 0)
    draw = ImageDraw.Draw(img)
    draw.fontmode = "1"
    draw.text((-left, -LIFT), ch, font=font, fill=1)
    mask = font.getmask(ch, mode="1")
    if (mask.size, bytes(mask)) == missing:
        sys.exit(f"make_font: the font has no glyph for {ch!r} (U+{ord(ch):04X})")
    px = img.load()
    for y in range(HEIGHT, img.height):
        for x in range(16):
            if px[x, y]:
                sys.exit(f"make_font: {ch!r} (U+{ord(ch):04X}) reaches below the {HEIGHT} rows")
    rows = []
    for y in range(HEIGHT):
        bits = 0
        for x in range(16):
            if px[x, y]:
                bits |= 0x8000 >> x
        rows.append(bits)
    return width, rows


def main():
    font = ImageFont.truetype(FONT, SIZE)
    # What the font draws for a character it lacks.
    blank = font.getmask("\U000F0000", mode="1")
    missing = (blank.size, bytes(blank))
    lines = [
        "# The overlay's bitmap font, made by tools/make_font.py from M+ 1 Medium",
        "# at 16 pixels: CODEPOINT WIDTH and 18 rows, top bit the leftmost pixel.",
    ]
    for ch in characters():
        width, rows = glyph(font, missing, ch)
        lines.append(f"{ord(ch):04X} {width} " + " ".join(f"{r:04X}" for r in rows))
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{OUT.relative_to(ROOT)}: {len(lines) - 2} glyphs")


if __name__ == "__main__":
    main()
