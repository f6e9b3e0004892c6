#!/usr/bin/python3
"""Makes the desktop icon of ポムテのブロック崩し from the game's own art:
the standing batter of 選手.bmp and a ball of ボール.bmp (each cut out with
its mask) on a disc of the playfield's grass from 背景.bmp.

Set-up (Debian):  apt-get install -y python3-pil
Run after tools/make_data.py:  /usr/bin/python3 tools/make_icons.py

Writes dist/icons/hicolor/NxN/apps/pomute.png for N in 16 32 48 64 128 256.
Pixels are only ever repeated, never blended, so the art stays sharp: the
small sizes show the batter alone, the larger ones batter and ball scaled
by the largest whole factor that fits, centred.
"""

from pathlib import Path

from PIL import Image, ImageDraw

ROOT = Path(__file__).resolve().parent.parent
BITMAPS = ROOT / "data" / "ビットマップ"
ICONS = ROOT / "dist" / "icons" / "hicolor"
SIZES = (16, 32, 48, 64, 128, 256)


def cut(name, box):
    """The box of a sheet as RGBA, transparent where its mask is white."""
    colour = Image.open(BITMAPS / f"{name}.bmp").convert("RGB").crop(box)
    mask = Image.open(BITMAPS / f"{name}_mask.bmp").convert("L").crop(box)
    out = colour.convert("RGBA")
    out.putalpha(mask.point(lambda v: 0 if v >= 128 else 255))
    return out


def grass():
    """The grass colour of the playfield, from the middle of the outfield."""
    field = Image.open(BITMAPS / "背景.bmp").convert("RGB")
    return field.getpixel((40, 150))


def disc(size, colour):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    darker = tuple(c * 3 // 4 for c in colour)
    ImageDraw.Draw(img).ellipse((0, 0, size - 1, size - 1), fill=colour + (255,), outline=darker + (255,))
    return img


def layered(size, sprites):
    """A disc of `size` with the sprites (image, x, y) pasted over it."""
    img = disc(size, grass())
    for sprite, x, y in sprites:
        img.alpha_composite(sprite, (x, y))
    return img


def icon(size, batter, ball):
    if size < 48:
        # The batter alone, his 16 x 16 grid drawn at size / 16 per cell.
        base = layered(32, [(batter, 0, 0)])
        cells = batter.resize((16, 16), Image.NEAREST)
        base = layered(16, [(cells, 0, 0)]) if size == 16 else base
        return base if base.width == size else base.resize((size, size), Image.NEAREST)
    # Batter and ball on a 48-pixel square, scaled whole and centred.
    base = layered(48, [(batter, 5, 12), (ball, 30, 5)])
    factor = size // 48
    big = base.resize((48 * factor, 48 * factor), Image.NEAREST)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    offset = (size - big.width) // 2
    out.alpha_composite(big, (offset, offset))
    return out


def main():
    batter = cut("選手", (0, 0, 32, 32))
    ball = cut("ボール", (0, 0, 16, 16))
    for size in SIZES:
        folder = ICONS / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        icon(size, batter, ball).save(folder / "pomute.png", optimize=True)


if __name__ == "__main__":
    main()
