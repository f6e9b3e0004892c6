#!/usr/bin/python3
"""Makes every picture and data file of ポムテのブロック崩し.

Set-up (Debian):  apt-get install -y python3-pil fonts-mplus
Run from anywhere: /usr/bin/python3 tools/make_data.py

Writes, under the data/ folder next to this tools/ folder:
  ビットマップ/  the eleven bitmaps (sprite sheets, their masks, the
                 playfield and scroller backgrounds, the title picture)
  ビットマップ/英語/  the English set of the five that carry words (the
                 title, the value sheet and the block sheet with their
                 masks): the same sizes and places, English words
  データ/        the three stage files and the enemy file

Every file comes out byte for byte the same on every run: the pictures are
drawn from grids and fixed shapes, the fonts are fixed files, and the few
random touches use a seeded generator.

Masks: pure black where a sprite is opaque, pure white where the target
shows through; the colour sheet is pure black wherever its mask is white.
"""

import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parent))

import boards  # noqa: E402  (the stage files)
import enemies  # noqa: E402  (the enemy file)
import sprites  # noqa: E402  (the characters' pixel grids)

ROOT = Path(__file__).resolve().parent.parent
BITMAPS = ROOT / "data" / "ビットマップ"
ENGLISH_BITMAPS = BITMAPS / "英語"
TEXTS = ROOT / "data" / "データ"

FONT_BOLD = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf"
FONT_BLACK = "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf"

CLEAR = (0, 0, 0, 0)


# ---------------------------------------------------------------- helpers

def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def new_layer(w, h):
    return Image.new("RGBA", (w, h), CLEAR)


def grid_sprite(rows, palette, scale=2):
    """A sprite drawn from a text grid: one character per pixel, '.' is
    transparent, every other character a colour of the palette."""
    h = len(rows)
    w = max(len(r) for r in rows)
    img = new_layer(w, h)
    px = img.load()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != "." and ch != " ":
                px[x, y] = rgba(palette[ch])
    if scale != 1:
        img = img.resize((w * scale, h * scale), Image.NEAREST)
    return img


def bitmap_glyphs(text, size, font=FONT_BOLD, gap=1, band="漢"):
    """The text rendered one bit deep at its font size. Each character is
    cropped to its ink across and set `gap` pixels from the next; down, the
    picture is the font's fixed ink band, so every label of one size sits on
    the same baseline. The band runs from the highest to the lowest ink of
    the characters of `band`: a kanji's for Japanese, the capitals' and
    the tails of g, p and y for English."""
    f = ImageFont.truetype(font, size)
    top = min(f.getbbox(ch)[1] for ch in band)
    bottom = max(f.getbbox(ch)[3] for ch in band)
    pieces = []
    for ch in text:
        if ch == " ":
            pieces.append(Image.new("1", (size // 3, bottom - top), 0))
            continue
        img = Image.new("1", (size * 2, size + 8), 0)
        d = ImageDraw.Draw(img)
        d.fontmode = "1"
        d.text((2, 0), ch, font=f, fill=1)
        box = img.getbbox()
        pieces.append(img.crop((box[0], top, box[2], bottom)))
    width = sum(p.width for p in pieces) + gap * (len(pieces) - 1)
    out = Image.new("1", (width, bottom - top), 0)
    x = 0
    for p in pieces:
        out.paste(p, (x, 0))
        x += p.width + gap
    return out


def outlined(bits, fill, outline, shadow=None):
    """RGBA picture of a one-bit glyph image with a one-pixel outline (and an
    optional shadow one pixel further down-right), at glyph scale."""
    w, h = bits.size
    pad = 2 if shadow else 1
    img = new_layer(w + 1 + pad, h + 1 + pad)
    src = bits.load()
    px = img.load()
    ink = [(x, y) for y in range(h) for x in range(w) if src[x, y]]
    if shadow:
        for x, y in ink:
            for dx in range(0, 4):
                for dy in range(0, 4):
                    px[x + dx, y + dy] = rgba(shadow)
    for x, y in ink:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                px[x + 1 + dx, y + 1 + dy] = rgba(outline)
    for x, y in ink:
        px[x + 1, y + 1] = rgba(fill)
    return img


def label(text, fill, outline, size=12, scale=2, font=FONT_BOLD, shadow=None, gradient=None,
          gap=1, band="漢"):
    """A label: glyphs at `size`, outlined, then enlarged `scale` times.
    `gradient`, when given, is a second fill colour for the lower half."""
    img = outlined(bitmap_glyphs(text, size, font, gap, band), fill, outline, shadow)
    if gradient:
        px = img.load()
        w, h = img.size
        for y in range(h // 2 + 1, h):
            for x in range(w):
                if px[x, y] == rgba(fill):
                    px[x, y] = rgba(gradient)
    return img.resize((img.width * scale, img.height * scale), Image.NEAREST)


def paste(dst, src, x, y):
    dst.alpha_composite(src, (x, y))


def paste_centered(dst, src, box):
    x0, y0, w, h = box
    paste(dst, src, x0 + (w - src.width) // 2, y0 + (h - src.height) // 2)


def opaque(img):
    """Every pixel fully opaque or fully clear."""
    px = img.load()
    for y in range(img.height):
        for x in range(img.width):
            r, g, b, a = px[x, y]
            px[x, y] = (r, g, b, 255) if a >= 128 else CLEAR
    return img


def save_pair(layer, name, folder=BITMAPS):
    """Writes a sheet and its mask from one RGBA layer."""
    layer = opaque(layer)
    w, h = layer.size
    sheet = Image.new("RGB", (w, h), (0, 0, 0))
    mask = Image.new("RGB", (w, h), (255, 255, 255))
    sp, mp, lp = sheet.load(), mask.load(), layer.load()
    for y in range(h):
        for x in range(w):
            r, g, b, a = lp[x, y]
            if a:
                sp[x, y] = (r, g, b)
                mp[x, y] = (0, 0, 0)
    sheet.save(folder / f"{name}.bmp")
    mask.save(folder / f"{name}_mask.bmp")


def save_whole(img, name, folder=BITMAPS):
    img.convert("RGB").save(folder / f"{name}.bmp")


# English words run longer than the kanji they stand for: each is drawn at
# the largest of these (font size, enlargement) that fits its place. Bold
# at 11 is left out: its "!" reads as an "I".
ENGLISH_SIZES = ((12, 2), (10, 2), (9, 2), (16, 1), (14, 1), (12, 1), (11, 1), (10, 1))
ENGLISH_BAND = "HMdgjpqy"


def english_label(text, fill, outline, width, height=32, sizes=ENGLISH_SIZES, font=FONT_BOLD,
                  gap=1, alike=()):
    """`text` at the largest size at which it, and every text of `alike`
    (the words of the other picture of a pair), fits `width` x `height`."""
    for size, scale in sizes:
        def drawn(t):
            return label(t, fill, outline, size=size, scale=scale, font=font, gap=gap,
                         band=ENGLISH_BAND)
        if all(drawn(t).width <= width and drawn(t).height <= height for t in (text,) + alike):
            return drawn(text)
    raise ValueError(f"{text!r} does not fit in {width} x {height}")


def rounded_plate(w, h, fill, border, light, dark, radius=6):
    """A signboard: dark border, rounded corners, a light top edge and a
    dark bottom edge."""
    img = new_layer(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=rgba(border))
    d.rounded_rectangle((2, 2, w - 3, h - 3), radius=radius - 2, fill=rgba(fill))
    d.line((radius, 3, w - 1 - radius, 3), fill=rgba(light), width=2)
    d.line((radius, h - 5, w - 1 - radius, h - 5), fill=rgba(dark), width=2)
    return img


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# ------------------------------------------------------------- the palette

INK = (24, 20, 52)          # outlines
NAVY = (18, 28, 96)
WHITE = (255, 255, 255)
CHALK = (238, 238, 232)
YELLOW = (255, 224, 64)
GOLD = (250, 180, 30)
ORANGE = (255, 140, 24)
RED = (230, 40, 48)
DARK_RED = (150, 20, 36)
BLUE = (48, 96, 232)
SKY = (96, 184, 255)
GREEN = (64, 196, 80)
DARK_GREEN = (22, 92, 52)
PINK = (255, 120, 200)
PURPLE = (160, 80, 224)
SKIN = (255, 204, 150)
SKIN_SHADE = (224, 150, 100)
WOOD = (230, 176, 96)
WOOD_DARK = (150, 98, 46)
STEEL = (120, 126, 140)

# ---------------------------------------------------------- the value sheet

DIGITS = [
    ["..######..", ".########.", "###....###", "##......##", "##......##", "##......##",
     "##......##", "##......##", "##......##", "##......##", "###....###", ".########.",
     "..######.."],
    ["....##....", "...###....", "..####....", ".##.##....", "....##....", "....##....",
     "....##....", "....##....", "....##....", "....##....", "....##....", ".########.",
     ".########."],
    ["..######..", ".########.", "###....###", ".......###", ".......##.", "......###.",
     "....####..", "..####....", ".###......", "###.......", "##........", "##########",
     "##########"],
    [".########.", "##########", ".......##.", "......##..", ".....##...", "....####..",
     ".......###", "........##", "........##", "##......##", "###....###", ".########.",
     "..######.."],
    ["......###.", ".....####.", "....##.##.", "...##..##.", "..##...##.", ".##....##.",
     "##.....##.", "##########", "##########", ".......##.", ".......##.", ".......##.",
     ".......##."],
    ["##########", "##########", "##........", "##........", "########..", "#########.",
     ".......###", "........##", "........##", "##......##", "###....###", ".########.",
     "..######.."],
    ["...#####..", "..######..", ".###......", "###.......", "##........", "########..",
     "#########.", "###....###", "##......##", "##......##", "###....###", ".########.",
     "..######.."],
    ["##########", "##########", "##.....###", ".......##.", "......###.", "......##..",
     ".....###..", ".....##...", "....###...", "....##....", "....##....", "....##....",
     "....##...."],
    ["..######..", ".########.", "###....###", "##......##", "###....###", ".########.",
     ".########.", "###....###", "##......##", "##......##", "###....###", ".########.",
     "..######.."],
    ["..######..", ".########.", "###....###", "##......##", "##......##", "###....###",
     ".#########", "..########", "........##", ".......###", "......###.", "..######..",
     "..#####..."],
]


def digit_glyph(d):
    """Digit d in its 32 x 32 cell. Drawn in 2 x 2 pixel units on even
    offsets, so the half-size copy (16 x 16, the lives count) samples one
    pixel of every unit and stays clean."""
    rows = DIGITS[d]
    bits = Image.new("1", (10, 13), 0)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                bits.putpixel((x, y), 1)
    img = outlined(bits, WHITE, NAVY)           # 12 x 15 units
    px = img.load()
    for y in range(8, img.height):              # a warm lower half
        for x in range(img.width):
            if px[x, y] == rgba(WHITE):
                px[x, y] = rgba((255, 236, 150))
    img = img.resize((24, 30), Image.NEAREST)
    cell = new_layer(32, 32)
    paste(cell, img, 4, 0)
    return cell


VALUE_W = 2672


# The words of the value sheet: (Japanese, English) for each place.
VALUE_WORDS = {
    "score": ("打点", "RBI"),               # after the best and the score
    "best": ("最高", "BEST"),               # before the best
    "count": ("個", "BLOCKS"),              # after the counts
    "inning": ("回", "INN"),                # after the inning
    "team0": ("先攻", "AWAY"),
    "team1": ("後攻", "HOME"),
    "runs": ("得点", "RUNS"),               # before the hybrid panel's runs
    "stage": ("ステージ", "STAGE"),         # before the stage number
    "play": ("プレイボール!", "PLAY BALL!"),
    "clear": ("ステージクリア!", "STAGE CLEAR!"),
    "over": ("ゲームセット", "GAME OVER"),
    "won0": ("先攻の勝ち!", "AWAY WINS!"),
    "won1": ("後攻の勝ち!", "HOME WINS!"),
    "half0": ("表の攻撃", "TOP HALF"),
    "half1": ("裏の攻撃", "BOTTOM HALF"),
    "home": ("生還!", "SAFE!"),             # the side-scroller's finish
}
# Pairs of English words drawn at one size, so that neither looks the lesser.
VALUE_PAIRS = (("team0", "team1"), ("won0", "won1"), ("half0", "half1"))


def make_value_sheet(english=False):
    sheet = new_layer(VALUE_W, 32)
    for d in range(10):
        paste(sheet, digit_glyph(d), 32 * d, 0)

    def put(x, w, img, align="center"):
        assert img.width <= w and img.height <= 32, (x, img.size)
        if align == "left":
            paste(sheet, img, x, (32 - img.height) // 2)
        elif align == "right":
            paste(sheet, img, x + w - img.width, (32 - img.height) // 2)
        else:
            paste_centered(sheet, img, (x, 0, w, 32))

    def words(key, fill, outline, width, gap=1):
        japanese, english_words = VALUE_WORDS[key]
        if english:
            alike = tuple(VALUE_WORDS[k][1] for pair in VALUE_PAIRS if key in pair
                          for k in pair if k != key)
            return english_label(english_words, fill, outline, width, alike=alike)
        return label(japanese, fill, outline, gap=gap)

    # Panel labels.
    put(320, 64, words("score", YELLOW, NAVY, 64), "left")          # after best / score
    put(384, 64, words("best", (255, 176, 80), NAVY, 64))          # before the best
    put(448, 64, words("count", YELLOW, NAVY, 64), "left")         # after the counts
    put(1088, 64, words("best", (255, 176, 80), NAVY, 64))         # before the best count
    put(1536, 32, words("inning", YELLOW, NAVY, 32))               # after the inning
    put(1568, 64, words("team0", (255, 150, 120), NAVY, 64))        # team 0
    put(1632, 64, words("team1", (130, 210, 255), NAVY, 64))        # team 1
    dash = new_layer(14, 10)
    ImageDraw.Draw(dash).rectangle((0, 0, 13, 9), fill=rgba(NAVY))
    ImageDraw.Draw(dash).rectangle((2, 2, 11, 7), fill=rgba(WHITE))
    paste(sheet, dash, 1696 + 1, 11)                             # between the runs, kept
    #                                                              clear of the tens digit
    #                                                              that follows at 1712
    put(2368, 48, words("runs", YELLOW, NAVY, 48, gap=0), "left")     # before the runs (the
    #                                                              tens digit covers 48..63)
    stage = words("stage", (130, 246, 130), NAVY, 90, gap=0)
    put(2576, 90, stage, "left")                                 # before the stage number

    # Banners (playfield), on signboards.
    def banner(x, w, key, fill, border, light, dark, colour, edge):
        text = words(key, colour, edge, w - 8)
        assert text.width <= w - 8, (key, text.width)
        paste(sheet, rounded_plate(w, 32, fill, border, light, dark), x, 0)
        paste_centered(sheet, text, (x, 0, w, 32))

    banner(512, 192, "play", (40, 120, 230), INK, (140, 190, 255), (20, 60, 150),
           WHITE, NAVY)
    banner(704, 192, "clear", (250, 170, 20), INK, (255, 230, 130), (190, 100, 0),
           WHITE, (150, 60, 0))
    banner(896, 192, "over", (200, 30, 50), INK, (255, 130, 140), (120, 10, 30),
           WHITE, (90, 0, 20))
    banner(1728, 160, "won0", (230, 80, 60), INK, (255, 170, 150), (150, 30, 20),
           WHITE, (110, 10, 0))
    banner(1888, 160, "won1", (40, 140, 220), INK, (150, 210, 255), (10, 70, 150),
           WHITE, (0, 40, 110))
    banner(2048, 160, "half0", (30, 110, 60), INK, (110, 200, 130), (10, 60, 30),
           (255, 240, 120), (10, 50, 20))
    banner(2208, 160, "half1", (30, 110, 60), INK, (110, 200, 130), (10, 60, 30),
           (255, 240, 120), (10, 50, 20))
    banner(2432, 64, "home", (250, 170, 20), INK, (255, 230, 130), (190, 100, 0),
           WHITE, (150, 60, 0))
    save_pair(sheet, "数字等", ENGLISH_BITMAPS if english else BITMAPS)
    return sheet


# ------------------------------------------------------------------ blocks

BLOCK_W, BLOCK_H = 64, 16


def block_base(face, border=None):
    """An intact block: a bevelled face inside a dark rim."""
    border = border or mix(face, (0, 0, 0), 0.6)
    img = Image.new("RGBA", (BLOCK_W, BLOCK_H), rgba(border))
    d = ImageDraw.Draw(img)
    light = mix(face, (255, 255, 255), 0.45)
    dark = mix(face, (0, 0, 0), 0.3)
    d.rectangle((1, 1, BLOCK_W - 2, BLOCK_H - 2), fill=rgba(face))
    d.line((1, 1, BLOCK_W - 2, 1), fill=rgba(light))
    d.line((1, 2, BLOCK_W - 3, 2), fill=rgba(mix(face, light, 0.5)))
    d.line((1, 1, 1, BLOCK_H - 2), fill=rgba(light))
    d.line((1, BLOCK_H - 2, BLOCK_W - 2, BLOCK_H - 2), fill=rgba(dark))
    d.line((BLOCK_W - 2, 1, BLOCK_W - 2, BLOCK_H - 2), fill=rgba(dark))
    return img


def glyph_mark(text, fill, outline, size=12, font=FONT_BOLD):
    """A one-to-one (unscaled) outlined glyph for a block face."""
    return outlined(bitmap_glyphs(text, size, font), fill, outline)


def english_mark(text, fill, outline, width, font=FONT_BOLD):
    """English capitals for a block face, at the largest size up to the
    kanji's that fits `width` and the block's height, cropped to the
    capitals' band so that they sit in the middle of the face."""
    for size in (12, 11, 10, 9):
        mark = outlined(bitmap_glyphs(text, size, font, band="H"), fill, outline)
        if mark.width <= width and mark.height <= BLOCK_H - 2:
            return mark
    raise ValueError(f"{text!r} does not fit a block")


# The marks of the blocks that carry words: (Japanese, English). The plays
# are written the way a scorecard writes them.
BLOCK_MARKS = {
    4: ("速", "FAST"), 5: ("遅", "SLOW"),
    8: ("安", "1B"), 9: ("二", "2B"), 10: ("三", "3B"), 11: ("本", "HR"), 12: ("四", "BB"),
    13: ("進", "ADV"), 14: ("飛", "FLY"),
    18: ("1点", "1RUN"), 19: ("2点", "2RUNS"), 20: ("3点", "3RUNS"), 21: ("4点", "4RUNS"),
}


def mark_center(img, mark, dx=0, dy=0):
    paste(img, mark, (BLOCK_W - mark.width) // 2 + dx, (BLOCK_H - mark.height) // 2 + dy)


def triangle(d, cx, top, w, h, fill, outline, up):
    """An outlined arrowhead w wide and h high, its tip up or down: each row
    is a line of the outline colour with the fill inside it, the first and
    last rows outline only."""
    for i in range(h):
        step = i + 1 if up else h - i
        half = (w // 2) * step // h
        y = top + i
        d.line((cx - half - 1, y, cx + half + 1, y), fill=rgba(outline))
        if 0 < i < h - 1:
            d.line((cx - half, y, cx + half, y), fill=rgba(fill))


STAR = ["...#...", "...#...", "#######", ".#####.", "..###..", ".##.##.", "##...##"]
BOMB = [
    "......yY.",
    ".....K.y.",
    "...KKKK..",
    "..KKKKKK.",
    ".KKWKKKKK",
    ".KWKKKKKK",
    ".KKKKKKKK",
    ".KKKKKKKK",
    "..KKKKKK.",
    "...KKKK..",
]
LOCK = [
    "..KKKK..",
    ".KwwwwK.",
    "KwK..KwK",
    "KwK..KwK",
    "KKKKKKKK",
    "KYYYYYYK",
    "KYYKKYYK",
    "KYYKKYYK",
    "KyyyyyyK",
    "KKKKKKKK",
]
ARROWS = [
    "...K........K...",
    "..KWK......KWK..",
    ".KWWKKKKKKKKWWK.",
    "KWWWWWWWWWWWWWWK",
    ".KWWKKKKKKKKWWK.",
    "..KWK......KWK..",
    "...K........K...",
]


def make_block(kind, english=False):
    japanese, english_words = BLOCK_MARKS.get(kind, ("", ""))

    def mark(fill, outline, width, size=12, font=FONT_BOLD):
        if english:
            return english_mark(english_words, fill, outline, width, font)
        return glyph_mark(japanese, fill, outline, size, font)

    if kind == 1:                                   # plain, not needed
        img = block_base((150, 162, 192))
        d = ImageDraw.Draw(img)
        d.line((31, 3, 31, 12), fill=rgba((112, 122, 156)))
        d.line((32, 3, 32, 12), fill=rgba((186, 194, 218)))
        return img
    if kind == 2:                                   # the targets
        img = block_base(ORANGE, (120, 50, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((25, 1, 38, 14), fill=rgba(INK))
        d.ellipse((26, 2, 37, 13), fill=rgba(WHITE))
        d.ellipse((28, 4, 35, 11), fill=rgba(RED))
        d.ellipse((30, 6, 33, 9), fill=rgba(WHITE))
        for x in (9, 48):
            paste(img, grid_sprite(STAR, {"#": YELLOW}, 1), x, 4)
        return img
    if kind == 3:                                   # unbreakable steel
        img = block_base(STEEL, (40, 42, 52))
        d = ImageDraw.Draw(img)
        for x in range(4, 60, 6):
            d.line((x, 12, x + 6, 4), fill=rgba((104, 110, 124)))
        for x, y in ((4, 4), (58, 4), (4, 10), (58, 10)):
            d.rectangle((x, y, x + 1, y + 1), fill=rgba((220, 224, 232)))
            d.point((x + 1, y + 1), fill=rgba((60, 62, 72)))
        return img
    if kind == 4:                                   # speed up
        img = block_base((226, 44, 44), (110, 10, 10))
        mark_center(img, mark(WHITE, (110, 10, 10), 26))
        d = ImageDraw.Draw(img)
        for x0 in ((4, 48) if english else (8, 44)):
            for k in range(2):
                x = x0 + 5 * k
                d.line((x, 4, x + 3, 7), fill=rgba(YELLOW), width=2)
                d.line((x + 3, 8, x, 11), fill=rgba(YELLOW), width=2)
        return img
    if kind == 5:                                   # slow down
        img = block_base((100, 186, 250), (20, 70, 130))
        mark_center(img, mark(NAVY, WHITE, 30))
        d = ImageDraw.Draw(img)
        for x in ((5, 10, 50, 55) if english else (10, 15, 20, 41, 46, 51)):
            d.rectangle((x, 9, x + 1, 10), fill=rgba(NAVY))
        return img
    if kind in (6, 7):                              # push down, pull up
        face = GREEN if kind == 6 else PURPLE
        img = block_base(face, mix(face, (0, 0, 0), 0.65))
        d = ImageDraw.Draw(img)
        for cx in (14, 32, 50):
            triangle(d, cx, 4, 10, 8, WHITE, INK, up=(kind == 7))
        return img
    if 8 <= kind <= 14:                             # the seven plays
        colours = {8: WHITE, 9: YELLOW, 10: (255, 176, 64), 11: (255, 96, 96),
                   12: (140, 220, 255), 13: (200, 255, 150), 14: (226, 180, 255)}
        colour = colours[kind]
        img = block_base(DARK_GREEN, (6, 40, 20))
        d = ImageDraw.Draw(img)
        if kind == 11:
            d.rectangle((1, 1, 62, 14), outline=rgba(GOLD))
        for x in (8, 52):                           # scoreboard lamps
            d.ellipse((x, 6, x + 3, 9), fill=rgba(colour))
        mark_center(img, mark(colour, (0, 24, 10), 38))
        return img
    if kind == 15:                                  # bomb
        img = block_base((250, 206, 40), (90, 60, 0))
        d = ImageDraw.Draw(img)
        for x in range(-16, 64, 8):
            d.polygon([(x, 13), (x + 4, 13), (x + 14, 2), (x + 10, 2)],
                      fill=rgba((40, 36, 40)))
        d.rectangle((0, 0, 63, 15), outline=rgba((90, 60, 0)))
        d.rounded_rectangle((20, 1, 43, 14), radius=4, fill=rgba((250, 206, 40)),
                            outline=rgba((90, 60, 0)))
        paste(img, grid_sprite(BOMB, {"K": (30, 28, 36), "W": WHITE, "y": YELLOW,
                                       "Y": RED}, 1), 27, 3)
        return img
    if kind == 16:                                  # stun
        img = block_base((40, 176, 170), (0, 70, 70))
        for x, y in ((13, 2), (28, 5), (43, 2)):
            paste(img, grid_sprite(STAR, {"#": YELLOW}, 1), x, y)
        d = ImageDraw.Draw(img)
        d.arc((8, 3, 55, 16), 200, 340, fill=rgba(WHITE))
        return img
    if kind == 17:                                  # teleport
        img = block_base((246, 110, 200), (110, 20, 80))
        paste(img, grid_sprite(ARROWS, {"K": (110, 20, 80), "W": WHITE}, 1), 24, 4)
        d = ImageDraw.Draw(img)
        for x, y in ((8, 4), (14, 10), (50, 4), (55, 10)):
            d.line((x - 1, y, x + 1, y), fill=rgba(WHITE))
            d.line((x, y - 1, x, y + 1), fill=rgba(WHITE))
        return img
    if 18 <= kind <= 21:                            # locked until n runs
        img = block_base((52, 64, 150), (14, 18, 60))
        lock = grid_sprite(LOCK, {"K": INK, "w": (210, 214, 226), "Y": YELLOW,
                                  "y": GOLD}, 1)
        text = mark(YELLOW, (14, 18, 60), BLOCK_W - 4 - lock.width - 3, font=FONT_BLACK)
        total = lock.width + 3 + text.width
        x = (BLOCK_W - total) // 2
        paste(img, lock, x, 3)
        paste(img, text, x + lock.width + 3, (BLOCK_H - text.height) // 2)
        return img
    raise ValueError(kind)


def breaking(intact, kind):
    """The same block shattering: four shards split by jagged cracks, pushed
    apart and down, with chips knocked out."""
    out = new_layer(BLOCK_W, BLOCK_H)
    src = intact.load()
    dst = out.load()
    shifts = [(-3, 1), (-1, 2), (1, 2), (3, 1)]
    rng = random.Random(7000 + kind)
    chips = {(rng.randrange(BLOCK_W), rng.randrange(BLOCK_H)) for _ in range(26)}
    for y in range(BLOCK_H):
        zig = (0, 1, 2, 1)[y % 4]
        cuts = [16 + zig, 32 - zig, 48 + zig]
        for x in range(BLOCK_W):
            if any(abs(x - c) <= 0 for c in cuts):
                continue
            piece = sum(1 for c in cuts if x > c)
            if (x, y) in chips or (x + 1, y) in chips:
                continue
            if (y in (0, BLOCK_H - 1)) and (x % 16 in (0, 1, 2, 13, 14, 15)):
                continue                              # rounded-off shard corners
            dx, dy = shifts[piece]
            tx, ty = x + dx, y + dy
            if 0 <= tx < BLOCK_W and 0 <= ty < BLOCK_H:
                r, g, b, _ = src[x, y]
                if (x + 2 * y) % 11 == 0:
                    r, g, b = mix((r, g, b), (255, 255, 255), 0.5)
                dst[tx, ty] = (r, g, b, 255)
    return out


def hidden_tile():
    """The one tile of the all-alike mode: a mystery block."""
    img = block_base((236, 222, 186), (110, 80, 30))
    mark_center(img, glyph_mark("?", (230, 110, 20), (110, 50, 0), font=FONT_BLACK))
    d = ImageDraw.Draw(img)
    for x in (6, 56):
        d.rectangle((x, 6, x + 1, 9), fill=rgba((190, 160, 100)))
    return img


def make_block_sheet(english=False):
    sheet = new_layer(64 * 21, 32)
    for kind in range(1, 22):
        intact = make_block(kind, english)
        paste(sheet, intact, 64 * (kind - 1), 0)
        paste(sheet, breaking(intact, kind), 64 * (kind - 1), 16)
    save_pair(sheet, "ブロック", ENGLISH_BITMAPS if english else BITMAPS)
    return sheet


# -------------------------------------------------------- character sheet


def sprite32(rows, palette):
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), rows
    return grid_sprite(rows, palette, 2)


def make_char_sheet():
    sheet = new_layer(992, 64)
    people = sprites.PEOPLE
    paste(sheet, sprite32(sprites.STAND, people), 0, 0)
    paste(sheet, sprite32(sprites.SWING, people), 32, 0)
    paste(sheet, sprite32(sprites.RUNNER, people), 64, 0)
    paste(sheet, sprite32(sprites.BUNT, people), 96, 0)
    for kind, frames in enumerate(sprites.ENEMIES, start=1):
        for f, rows in enumerate(frames):
            paste(sheet, sprite32(rows, sprites.ENEMY_COLOURS), 64 * kind + 288 + 32 * f, 0)
    for p, rows in enumerate((sprites.BAT0, sprites.BAT1, sprites.BAT2)):
        paste(sheet, sprite32(rows, people), 32 * p, 32)
    paste(sheet, sprite32(sprites.BUNT_BAT, people), 96, 32)
    paste(sheet, hidden_tile(), 256, 32)
    save_pair(sheet, "選手")
    return sheet


# ------------------------------------------------------------------- ball

def ball_frame(f):
    """A baseball 16 across, its seam turned a further 45 degrees on every
    frame (the seam looks the same after half a turn, so four frames loop)."""
    img = new_layer(16, 16)
    px = img.load()
    c = 7.5
    radius = 7.2
    for y in range(16):
        for x in range(16):
            r = math.hypot(x - c, y - c)
            if r <= radius:
                shade = (x - c) + (y - c)
                colour = (255, 255, 255) if shade < 4 else (214, 218, 232)
                px[x, y] = rgba(colour)
            elif r <= radius + 1.1:
                px[x, y] = rgba(INK)
    turn = math.radians(45 * f + 20)
    a, b = 0.72, 0.28
    for i in range(720):
        t = 2 * math.pi * i / 720
        sx = a * math.cos(t) + b * math.cos(3 * t)
        sy = a * math.sin(t) - b * math.sin(3 * t)
        sz = 2 * math.sqrt(a * b) * math.sin(2 * t)
        if sz < 0:
            continue
        rx = sx * math.cos(turn) - sy * math.sin(turn)
        ry = sx * math.sin(turn) + sy * math.cos(turn)
        x = int(round(c + rx * 5.8))
        y = int(round(c + ry * 5.8))
        px[x, y] = rgba(RED)
    return img


def make_ball_sheet():
    sheet = new_layer(64, 16)
    for f in range(4):
        paste(sheet, ball_frame(f), 16 * f, 0)
    save_pair(sheet, "ボール")
    return sheet


# ------------------------------------------------------ playfield background

# The lower part of the background (from y 215, 512 x 297) is shown shrunk
# into a 256 x 256 square at (1, 240) of the status panel, sampled without
# blending: panel pixel (1 + i, 240 + j) shows background pixel
# (i * 512 // 256, 215 + j * 297 // 256). The runners stand on the panel as
# 32 x 32 markers at these corners:
MARKERS = {"first": (170, 352), "second": (114, 288), "third": (62, 352)}
DIAMOND_SRC = (0, 215, 512, 297)
DIAMOND_DST = (1, 240, 256, 256)


def panel_to_background(px, py):
    """The background pixel that the panel's diamond shows at panel (px, py)."""
    sx, sy, sw, sh = DIAMOND_SRC
    dx, dy, dw, dh = DIAMOND_DST
    i, j = px - dx, py - dy
    return sx + i * sw // dw, sy + j * sh // dh


def base_centres():
    """Where the bases lie in the background: under the middle of each
    runner marker once the diamond is shrunk onto the panel. Home plate
    lies as far below the line of first and third as second lies above."""
    centres = {}
    for name, (mx, my) in MARKERS.items():
        x0, y0 = panel_to_background(mx + 15, my + 15)
        x1, y1 = panel_to_background(mx + 16, my + 16)
        centres[name] = ((x0 + x1) // 2, (y0 + y1) // 2)
    fx, fy = centres["first"]
    sx, sy = centres["second"]
    centres["home"] = (sx, fy + (fy - sy))
    return centres


GRASS_A = (70, 166, 70)
GRASS_B = (84, 182, 78)
DIRT = (196, 134, 76)
DIRT_DARK = (170, 112, 60)


def make_background():
    img = Image.new("RGBA", (512, 512), rgba(GRASS_A))
    d = ImageDraw.Draw(img)
    # Mown stripes, wider towards the front.
    y = 40
    k = 0
    while y < 512:
        h = 14 + y // 22
        if k % 2:
            d.rectangle((0, y, 511, y + h - 1), fill=rgba(GRASS_B))
        y += h
        k += 1
    # Stands, fence and warning track along the top.
    rng = random.Random(215)
    d.rectangle((0, 0, 511, 17), fill=rgba((60, 64, 96)))
    crowd = [(240, 90, 90), (250, 220, 90), (120, 180, 250), (250, 250, 250), (250, 150, 60)]
    for yy in range(2, 16, 4):
        for xx in range((yy // 4) % 2 * 3, 512, 6):
            d.rectangle((xx, yy, xx + 2, yy + 2), fill=rgba(crowd[rng.randrange(5)]))
    d.rectangle((0, 18, 511, 31), fill=rgba((28, 96, 58)))
    d.line((0, 18, 511, 18), fill=rgba(YELLOW), width=2)
    for xx in range(32, 512, 64):
        d.rectangle((xx - 1, 22, xx + 1, 28), fill=rgba((220, 230, 220)))
    d.rectangle((0, 32, 511, 39), fill=rgba(DIRT_DARK))

    c = base_centres()
    hx, hy = c["home"]
    fx, fy = c["first"]
    sx, sy = c["second"]
    tx, ty = c["third"]
    mx, my = (fx + tx) // 2, (sy + hy) // 2

    def around(points, scale, cx=mx, cy=my):
        return [(cx + (x - cx) * scale, cy + (y - cy) * scale) for x, y in points]

    diamond = [(hx, hy), (fx, fy), (sx, sy), (tx, ty)]
    # The infield skin: an arc behind the bases and the paths between them.
    d.pieslice((hx - 190, hy - 210, hx + 190, hy + 170), 214, 326, fill=rgba(DIRT))
    d.polygon(around(diamond, 1.22), fill=rgba(DIRT))
    d.polygon(around(diamond, 0.76), fill=rgba(GRASS_B))
    # Foul lines, from home through first and third to the edges.
    for bx, by in ((fx, fy), (tx, ty)):
        ex = 511 if bx > hx else 0
        ey = hy + (by - hy) * (ex - hx) / (bx - hx)
        d.line((hx, hy, ex, ey), fill=rgba(CHALK), width=3)
    # The front: dirt round home and along the bottom where the batter walks.
    d.ellipse((hx - 64, hy - 30, hx + 64, hy + 34), fill=rgba(DIRT))
    d.rectangle((0, 452, 511, 511), fill=rgba(DIRT))
    d.line((0, 452, 511, 452), fill=rgba(DIRT_DARK), width=2)
    for bx, by in ((fx, fy), (tx, ty)):
        ex = 511 if bx > hx else 0
        ey = hy + (by - hy) * (ex - hx) / (bx - hx)
        d.line((hx, hy, (hx + ex) / 2, (hy + ey) / 2), fill=rgba(CHALK), width=3)
    # Batter's boxes.
    for side in (-1, 1):
        x0 = hx + side * 16
        x1 = hx + side * 44
        d.rectangle((min(x0, x1), hy - 14, max(x0, x1), hy + 14), outline=rgba(CHALK),
                    width=2)
    # Pitcher's mound and rubber.
    d.ellipse((mx - 22, my - 11, mx + 22, my + 11), fill=rgba(DIRT))
    d.ellipse((mx - 20, my - 10, mx + 20, my + 9), fill=rgba((210, 146, 86)))
    d.rectangle((mx - 5, my - 2, mx + 5, my), fill=rgba(CHALK))
    # The bases (pure white: nothing else in the picture is) and home plate.
    for bx, by in ((fx, fy), (sx, sy), (tx, ty)):
        d.polygon([(bx, by - 7), (bx + 11, by), (bx, by + 7), (bx - 11, by)],
                  fill=rgba(INK))
        d.polygon([(bx, by - 5), (bx + 8, by), (bx, by + 5), (bx - 8, by)],
                  fill=rgba(WHITE))
    d.polygon([(hx - 10, hy - 5), (hx + 10, hy - 5), (hx + 10, hy + 1), (hx, hy + 6),
               (hx - 10, hy + 1)], fill=rgba(WHITE))
    img = img.convert("RGB")
    save_whole(img, "背景")
    return img


# ------------------------------------------------------------------ title

MENU = [  # (row, label, hint)
    (-2, "横スクロール", "優勝カップを打て"),
    (-1, "エキストラ", "腕自慢の9ステージ"),
    (0, "ノーマル", "全21ステージ"),
    (1, "ブロック数", "ひと振り1ブロック"),
    (3, "ポムテ", "ブロックが全部同じ"),
    (4, "野球", "5回で勝負"),
    (5, "ハイブリッド", "点を取ってカギを開けろ"),
]
# The same rows in English: the first word of the name the help shows, as
# short as the Japanese, so that the best score the overlay writes after
# it (up to five digits of its 16-pixel font on a plate, BEST_ROOM pixels
# from the name's end) stands clear of the hint. The overlay keeps where
# each name ends (src/overlay/title_layer.cpp); a test checks it.
MENU_ENGLISH = {
    "横スクロール": ("Side-scroller", "Strike the cup", False),
    "エキストラ": ("Extra", "9 tough stages", True),
    "ノーマル": ("Normal", "All 21 stages", True),
    "ブロック数": ("Block count", "1 block a hit", True),
    "ポムテ": ("Uniform", "Every block alike", True),
    "野球": ("Baseball", "Five innings", False),
    "ハイブリッド": ("Hybrid", "Runs open locks", True),
}
BEST_ROOM = 8 + 4 + 5 * 10 + 4
CURSOR_X, CURSOR_W = 70, 48


def row_y(k):
    return 175 + 58 * k


def night_sky(w, h, top, bottom, seed, star_area=None):
    img = Image.new("RGBA", (w, h), rgba(top))
    d = ImageDraw.Draw(img)
    bands = 16
    for i in range(bands):
        y0 = h * i // bands
        y1 = h * (i + 1) // bands
        d.rectangle((0, y0, w - 1, y1 - 1), fill=rgba(mix(top, bottom, i / (bands - 1))))
    rng = random.Random(seed)
    for _ in range(140):
        x, y = rng.randrange(w), rng.randrange(h * 2 // 3)
        if star_area and not star_area(x, y):
            continue
        c = (255, 255, 255) if rng.random() < 0.5 else (255, 240, 170)
        d.point((x, y), fill=rgba(c))
        if rng.random() < 0.15:
            d.point((x - 1, y), fill=rgba(c))
            d.point((x + 1, y), fill=rgba(c))
            d.point((x, y - 1), fill=rgba(c))
            d.point((x, y + 1), fill=rgba(c))
    return img


def make_title(chars, blocks, balls, english=False):
    def star_ok(x, y):                 # keep the cursor column and plates clear
        return not (CURSOR_X - 6 <= x <= 450)

    img = night_sky(768, 512, (12, 16, 64), (70, 52, 140), 1988, star_ok)
    d = ImageDraw.Draw(img)
    # Field along the bottom right, with the batter and a flying ball.
    d.rectangle((450, 430, 767, 511), fill=rgba(GRASS_A))
    for y in range(436, 512, 12):
        d.rectangle((450, y, 767, y + 5), fill=rgba(GRASS_B))
    d.rectangle((450, 424, 767, 429), fill=rgba(YELLOW))
    d.rectangle((450, 400, 767, 423), fill=rgba((28, 96, 58)))
    # Title words.
    logo1 = label("ポムテの", WHITE, INK, size=16, scale=3, font=FONT_BLACK,
                  shadow=(40, 30, 100))
    logo2 = label("ブロック", YELLOW, INK, size=16, scale=4, font=FONT_BLACK,
                  shadow=(150, 60, 0), gradient=ORANGE)
    logo3 = label("崩し", YELLOW, INK, size=16, scale=4, font=FONT_BLACK,
                  shadow=(150, 60, 0), gradient=ORANGE)
    paste(img, logo1, 480, 34)
    paste(img, logo2, 470, 104)
    paste(img, logo3, 560, 184)
    # A row of the game's blocks under the title; the ball has just broken one.
    sheet = blocks
    for i, k in enumerate((2, 8, 11, 15)):
        row = 16 if i == 1 else 0
        piece = sheet.crop((64 * (k - 1), row, 64 * k, row + 16))
        paste(img, piece, 476 + 68 * i, 272)
    # The batter, four times as large, having just swung.
    body = chars.crop((32, 0, 64, 32)).resize((128, 128), Image.NEAREST)
    bat = chars.crop((64, 32, 96, 64)).resize((128, 128), Image.NEAREST)
    paste(img, body, 500, 352)
    paste(img, bat, 628, 352 - 64)
    ball = balls.crop((0, 0, 16, 16)).resize((32, 32), Image.NEAREST)
    paste(img, ball, 566, 292)
    for i in range(3):                 # the ball's trail, back towards the bat
        x, y = 606 + 18 * i, 320 + 8 * i
        d.line((x, y, x + 10, y + 4), fill=rgba(WHITE), width=2)
    # The menu: a signboard beside each row of the cursor.
    for row, text, hint in MENU:
        y = row_y(row)
        plate = rounded_plate(318, 44, (30, 60, 150), INK, (90, 130, 220), (16, 30, 90))
        paste(img, plate, 124, y + 2)
        if english:
            # Centred down the plate.
            name, hint, best = MENU_ENGLISH[text]
            h = english_label(hint, (255, 230, 120), INK, 150, sizes=((12, 1),))
            hint_x = 124 + 318 - 10 - h.width
            room = hint_x - 136 - (BEST_ROOM if best else 8)
            w = english_label(name, WHITE, INK, room, 40, sizes=((12, 2),))
            paste(img, w, 136, y + 24 - w.height // 2)
            paste(img, h, hint_x, y + 24 - h.height // 2)
            continue
        paste(img, label(text, WHITE, INK), 136, y + 10)
        h = label(hint, (255, 230, 120), INK, scale=1)
        paste(img, h, 124 + 318 - 10 - h.width, y + 17)
    y = row_y(2) + 24                  # row 2 holds no mode: a divider
    for x in range(132, 436, 12):
        d.rectangle((x, y - 1, x + 5, y + 1), fill=rgba((150, 150, 210)))
    img = img.convert("RGB")
    save_whole(img, "タイトル", ENGLISH_BITMAPS if english else BITMAPS)
    return img


# ------------------------------------------------------- scroller backdrop

SCROLL_W = 768


def make_scroll_background():
    """A ballpark seen from the running track, repeating every 768 pixels:
    every shape is drawn at its x and again one period to the left and
    right, so the two edges join."""
    W, H = SCROLL_W, 512
    img = Image.new("RGBA", (W, H), rgba((120, 200, 255)))
    d = ImageDraw.Draw(img)
    sky = [(96, 176, 255), (112, 190, 255), (130, 204, 255), (150, 216, 255),
           (172, 228, 255)]
    for i, c in enumerate(sky):
        d.rectangle((0, 40 * i, W - 1, 40 * i + 39), fill=rgba(c))
    d.rectangle((0, 200, W - 1, 260), fill=rgba(sky[-1]))

    def wrapped(draw_at):
        for shift in (-W, 0, W):
            draw_at(shift)

    rng = random.Random(768)
    for _ in range(7):                 # clouds
        cx, cy = rng.randrange(W), 30 + rng.randrange(150)
        puffs = [(rng.randrange(-40, 40), rng.randrange(-8, 8), 14 + rng.randrange(14))
                 for _ in range(5)]

        def cloud(shift, cx=cx, cy=cy, puffs=puffs):
            for dx, dy, r in puffs:
                d.ellipse((cx + dx - r + shift, cy + dy - r * 2 // 3 + 3,
                           cx + dx + r + shift, cy + dy + r * 2 // 3 + 3),
                          fill=rgba((200, 220, 245)))
            for dx, dy, r in puffs:
                d.ellipse((cx + dx - r + shift, cy + dy - r * 2 // 3,
                           cx + dx + r + shift, cy + dy + r * 2 // 3),
                          fill=rgba(WHITE))
        wrapped(cloud)
    # Stands: a wall of seats with the crowd, light towers every 384.
    for x in range(W):
        top = 262 + int(10 * math.sin(2 * math.pi * x / 384))
        d.line((x, top, x, 380), fill=rgba((70, 74, 110)))
    crowd = [(240, 90, 90), (250, 220, 90), (120, 180, 250), (250, 250, 250),
             (250, 150, 60), (200, 120, 220)]
    for y in range(290, 378, 6):
        for x in range((y // 6) % 2 * 3, W, 6):
            top = 262 + int(10 * math.sin(2 * math.pi * x / 384))
            if y > top + 6:
                c = mix(crowd[(x * 7 + y * 13) // 6 % 6], (70, 74, 110), 0.35)
                d.rectangle((x, y, x + 2, y + 2), fill=rgba(c))
    for tx in (96, 96 + 384):
        def tower(shift, tx=tx):
            x = tx + shift
            d.rectangle((x - 3, 150, x + 3, 300), fill=rgba((90, 90, 110)))
            d.rectangle((x - 26, 124, x + 26, 152), fill=rgba((60, 60, 80)))
            for i in range(4):
                for j in range(2):
                    d.rectangle((x - 22 + 12 * i, 128 + 12 * j, x - 14 + 12 * i,
                                 136 + 12 * j), fill=rgba((255, 250, 200)))
        wrapped(tower)
    # Outfield fence with advertising boards.
    d.rectangle((0, 380, W - 1, 440), fill=rgba((44, 128, 72)))
    d.rectangle((0, 380, W - 1, 383), fill=rgba(YELLOW))
    boards_ = [((250, 250, 250), RED), ((255, 210, 40), NAVY), ((40, 120, 230), WHITE)]
    for i, x in enumerate(range(16, W, 128)):      # none crosses the join
        bg, fg = boards_[i % 3]
        d.rectangle((x, 394, x + 96, 428), fill=rgba(bg), outline=rgba(INK))
        d.rectangle((x + 10, 404, x + 86, 418), fill=rgba(fg))
        d.rectangle((x + 16, 408, x + 80, 414), fill=rgba(bg))
    # Warning track and grass, then the running path the hero walks on.
    d.rectangle((0, 441, W - 1, 452), fill=rgba(DIRT_DARK))
    for i, y in enumerate(range(453, 496, 11)):
        d.rectangle((0, y, W - 1, y + 10), fill=rgba(GRASS_A if i % 2 else GRASS_B))
    d.rectangle((0, 496, W - 1, H - 1), fill=rgba(DIRT))
    d.line((0, 496, W - 1, 496), fill=rgba(CHALK), width=2)
    for x in range(0, W, 48):
        d.rectangle((x + 10, 504, x + 13, 506), fill=rgba(DIRT_DARK))
        d.rectangle((x + 34, 508, x + 36, 510), fill=rgba(DIRT_DARK))
    img = img.convert("RGB")
    save_whole(img, "スクロール背景")
    return img


# ------------------------------------------------------------------ main

def main():
    BITMAPS.mkdir(parents=True, exist_ok=True)
    TEXTS.mkdir(parents=True, exist_ok=True)
    chars = make_char_sheet()
    balls = make_ball_sheet()
    make_background()
    blocks = make_block_sheet()
    make_title(chars, blocks, balls)
    make_value_sheet()
    ENGLISH_BITMAPS.mkdir(parents=True, exist_ok=True)
    make_value_sheet(english=True)
    make_title(chars, make_block_sheet(english=True), balls, english=True)
    make_scroll_background()
    boards.write_all(TEXTS)
    enemies.write(TEXTS / "敵データ.txt")
    print(f"wrote {BITMAPS} and {TEXTS}")


if __name__ == "__main__":
    main()
