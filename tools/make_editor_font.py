#!/usr/bin/python3
"""Makes the board editor's panel font, src/editor/panel_font_glyphs.inc.

Set-up (Debian):  apt-get install -y python3-pil fonts-mplus
Run from anywhere: /usr/bin/python3 tools/make_editor_font.py

The editor's panel lists every block kind on a row 16 pixels high, the
height of a block's picture, so its words need glyphs smaller than that:
M+ 1 Medium at 12 pixels, one bit a pixel, 13 rows high. The file holds the
printable ASCII characters and every other character that stands in the
editor's sources (src/editor/*.cpp and *.h), so just the kana and kanji the editor
says. Run it again after changing a text; a unit test fails while a
character of a text has no glyph. The output is the same byte for byte on
every run.

Each entry: { code point, advance width, { 13 rows } }, a row's bit 15
being the glyph's leftmost pixel.
"""

from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parent.parent
SOURCES = sorted((ROOT / "src" / "editor").glob("*.[ch]*"))
OUT = ROOT / "src" / "editor" / "panel_font_glyphs.inc"
FONT = "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf"
SIZE = 12
LIFT = 4     # empty rows over the tallest glyphs at this size
HEIGHT = 13


def characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in SOURCES:
        chars |= {ch for ch in path.read_text(encoding="utf-8") if ord(ch) > 0x7F}
    return sorted(chars)


def glyph(font, ch):
    width = round(font.getlength(ch))
    width = max(1, min(width, 16))
    img = Image.new("1", (16, HEIGHT + LIFT + 4), 0)
    draw = ImageDraw.Draw(img)
    draw.fontmode = "1"
    draw.text((0, 0), ch, font=font, fill=1)
    rows = []
    for y in range(LIFT, LIFT + HEIGHT):
        bits = 0
        for x in range(16):
            if img.getpixel((x, y)):
                bits |= 0x8000 >> x
        rows.append(bits)
    return width, rows


def main():
    font = ImageFont.truetype(FONT, SIZE)
    lines = ["// Made by tools/make_editor_font.py from M+ 1 Medium at 12 pixels; do not edit."]
    for ch in characters():
        width, rows = glyph(font, ch)
        body = ", ".join(f"0x{r:04x}" for r in rows)
        lines.append(f"{{0x{ord(ch):04x}, {width}, {{{body}}}}},")
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
