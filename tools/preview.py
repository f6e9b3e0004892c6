#!/usr/bin/python3
"""Preview pictures of the generated data, composed the way the game draws
them: masked sprites (AND the mask, OR the sheet), nearest-pixel scaling,
the status panels with the shrunk diamond, boards over the background.

Run after tools/make_data.py:  /usr/bin/python3 tools/preview.py [out-dir]
(out-dir defaults to /tmp/pomute_preview).
"""

import operator
import sys
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parent.parent
BITMAPS = ROOT / "data" / "ビットマップ"
TEXTS = ROOT / "data" / "データ"


def load(name):
    return Image.open(BITMAPS / f"{name}.bmp").convert("RGB")


def pair(name):
    return load(name), load(f"{name}_mask")


def scaled(src, sx, sy, sw, sh, dw, dh):
    """The source rectangle scaled to dw x dh, each target pixel taking the
    source pixel (sx + i * sw // dw, sy + j * sh // dh)."""
    out = Image.new("RGB", (dw, dh))
    s = src.load()
    o = out.load()
    for j in range(dh):
        for i in range(dw):
            x = sx + i * sw // dw
            y = sy + j * sh // dh
            if 0 <= x < src.width and 0 <= y < src.height:
                o[i, j] = s[x, y]
    return out


def blit(dst, dx, dy, piece, op):
    region = dst.crop((dx, dy, dx + piece.width, dy + piece.height))
    if op == "and":
        region = _and(region, piece)
    elif op == "or":
        region = _or(region, piece)
    else:
        region = piece
    dst.paste(region, (dx, dy))


def _bitwise(a, b, combine):
    """Combines two same-sized RGB pictures channel by channel."""
    pa, pb = a.load(), b.load()
    out = Image.new("RGB", a.size)
    po = out.load()
    for y in range(a.height):
        for x in range(a.width):
            p, q = pa[x, y], pb[x, y]
            po[x, y] = (combine(p[0], q[0]), combine(p[1], q[1]), combine(p[2], q[2]))
    return out


def _and(a, b):
    return _bitwise(a, b, operator.and_)


def _or(a, b):
    return _bitwise(a, b, operator.or_)


def draw_masked(dst, dx, dy, dw, dh, sheets, sx, sy, sw, sh):
    sheet, mask = sheets
    blit(dst, dx, dy, scaled(mask, sx, sy, sw, sh, dw, dh), "and")
    blit(dst, dx, dy, scaled(sheet, sx, sy, sw, sh, dw, dh), "or")


def draw_number(dst, x, y, w, h, value, digits, values):
    i = 0
    v = value
    while True:
        d = v % 10
        draw_masked(dst, x + (digits - 1) * w - i * w, y, w, h, values, 32 * d, 0, 32, 32)
        v //= 10
        i += 1
        if v == 0 or i == digits:
            break


def panel_stage(values, chars, back, best, score, stage, lives, runs=None, bases=()):
    p = Image.new("RGB", (256, 512), (192, 192, 255))
    if runs is not None:
        draw_masked(p, 32, 140, 64, 32, values, 2368, 0, 64, 32)
        draw_number(p, 80, 140, 32, 32, runs, 2, values)
        p.paste(scaled(back, 0, 215, 512, 297, 256, 256), (1, 240))
        for base, (x, y) in zip((1, 2, 3), ((170, 352), (114, 288), (62, 352))):
            if base in bases:
                draw_masked(p, x, y, 32, 32, chars, 64, 0, 32, 32)
    draw_masked(p, 0, 0, 64, 32, values, 384, 0, 64, 32)
    draw_number(p, 80, 0, 32, 32, best, 3, values)
    draw_masked(p, 176, 0, 64, 32, values, 320, 0, 64, 32)
    draw_number(p, 80, 48, 32, 32, score, 3, values)
    draw_masked(p, 176, 48, 64, 32, values, 320, 0, 64, 32)
    draw_number(p, 170, 458, 32, 32, stage + 1, 2, values)
    draw_masked(p, 80, 460, 96, 32, values, 2576, 0, 96, 32)
    blit(p, 0, 456, chars[0].crop((0, 0, 32, 32)), "or")
    draw_number(p, 32, 464, 16, 16, lives, 2, values)
    return p


def panel_baseball(values, chars, back, inning, half, runs0, runs1, bases):
    p = Image.new("RGB", (256, 512), (192, 192, 255))
    draw_number(p, 0, 140, 32, 32, inning, 1, values)
    draw_masked(p, 32, 140, 32, 32, values, 1536, 0, 32, 32)
    draw_masked(p, 80, 100, 64, 32, values, 1568, 0, 64, 32)
    draw_masked(p, 176, 100, 64, 32, values, 1632, 0, 64, 32)
    draw_masked(p, 160, 140, 32, 32, values, 1696, 0, 32, 32)
    draw_number(p, 80, 140, 32, 32, runs0, 2, values)
    draw_number(p, 176, 140, 32, 32, runs1, 2, values)
    draw_masked(p, 30, 60, 160, 32, values, 2048 + 160 * half, 0, 160, 32)
    p.paste(scaled(back, 0, 215, 512, 297, 256, 256), (1, 240))
    for base, (x, y) in zip((1, 2, 3), ((170, 352), (114, 288), (62, 352))):
        if base in bases:
            draw_masked(p, x, y, 32, 32, chars, 64, 0, 32, 32)
    return p


def panel_count(values, best, count):
    p = Image.new("RGB", (256, 512), (192, 192, 255))
    draw_masked(p, 0, 0, 64, 32, values, 1088, 0, 64, 32)
    draw_number(p, 64, 0, 32, 32, best, 3, values)
    draw_masked(p, 160, 0, 64, 32, values, 448, 0, 64, 32)
    draw_number(p, 64, 32, 32, 32, count, 3, values)
    draw_masked(p, 160, 32, 64, 32, values, 448, 0, 64, 32)
    return p


def read_boards(name, count):
    text = (TEXTS / name).read_text(encoding="utf-8")
    values = [int(t) for t in text.replace(",", " ").split()]
    return [values[256 * b:256 * (b + 1)] for b in range(count)]


def playfield(back, blocks, board, chars=None, balls=None, banner=None, values=None):
    """The board over the background; kinds above 21 are not drawn."""
    f = back.copy()
    sheet, _ = blocks
    for r in range(32):
        for c in range(8):
            k = board[8 * r + c]
            if 1 <= k <= 21:
                f.paste(sheet.crop((64 * (k - 1), 0, 64 * k, 16)), (64 * c, 16 * r))
    if chars:
        draw_masked(f, 224, 448, 32, 32, chars, 0, 0, 32, 32)
    if balls:
        draw_masked(f, 264, 456, 16, 16, balls, 0, 0, 16, 16)
    if banner is not None:
        rx, w = banner
        draw_masked(f, 160, 240, w, 32, values, rx, 0, w, 32)
    return f


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("/tmp/pomute_preview")
    out.mkdir(parents=True, exist_ok=True)
    values = pair("数字等")
    chars = pair("選手")
    blocks = pair("ブロック")
    balls = pair("ボール")
    back = load("背景")

    # Window pictures: playfield plus panel.
    normal = read_boards("ブロックデータ.txt", 22)
    extra = read_boards("エキストラブロックデータ.txt", 9)
    hybrid = read_boards("ハイブリッドブロックデータ.txt", 22)

    def window(field, panel):
        w = Image.new("RGB", (768, 512))
        w.paste(field, (0, 0))
        w.paste(panel.crop((0, 0, 256, 512)), (512, 0))
        return w

    for n, board in enumerate(normal):
        field = playfield(back, blocks, board, chars, balls,
                          (512, 192) if n == 0 else None, values)
        window(field, panel_stage(values, chars, back, 123, 45, n, 2)).save(
            out / f"normal_{n:02d}.png")
    for n, board in enumerate(extra):
        window(playfield(back, blocks, board, chars, balls),
               panel_stage(values, chars, back, 88, 7, n, 3)).save(out / f"extra_{n:02d}.png")
    for n, board in enumerate(hybrid):
        window(playfield(back, blocks, board, chars, balls),
               panel_stage(values, chars, back, 56, 12, n, 1, runs=n % 5,
                           bases=(1, 2, 3)[: n % 4])).save(out / f"hybrid_{n:02d}.png")
    window(playfield(back, blocks, [0] * 256, chars, balls, (2048, 160), values),
           panel_baseball(values, chars, back, 5, 1, 3, 12, (1, 3))).save(out / "baseball.png")
    window(playfield(back, blocks, [0] * 256, chars, balls, (1728, 160), values),
           panel_count(values, 120, 7)).save(out / "count.png")
    for name, boards_ in (("normal", normal), ("extra", extra), ("hybrid", hybrid)):
        sheet = Image.new("RGB", (6 * 260, ((len(boards_) + 5) // 6) * 260), (40, 40, 40))
        for n, board in enumerate(boards_):
            field = playfield(back, blocks, board, chars, balls)
            sheet.paste(field.resize((256, 256), Image.BOX), ((n % 6) * 260, (n // 6) * 260))
        sheet.save(out / f"contact_{name}.png")
    # The scroller at a few places along the world, enemies where the file
    # puts them, the hero standing, the finish banner at the end.
    actors = [tuple(float(v) for v in line.split(","))
              for line in (TEXTS / "敵データ.txt").read_text().split()]
    scroll = load("スクロール背景")
    for scroll_x in (0, 2400, 5000, 8600, 14600):
        m = scroll_x % 768
        view = Image.new("RGB", (768, 512))
        view.paste(scroll.crop((m, 0, 768, 512)), (0, 0))
        if m:
            view.paste(scroll.crop((0, 0, m, 512)), (768 - m, 0))
        draw_masked(view, 240, 480, 32, 32, chars, 0, 0, 32, 32)
        for kind, x, y in actors:
            sx = int(round(x - scroll_x))
            if scroll_x <= x + 32 and x <= scroll_x + 768:
                draw_masked(view, sx, int(round(y)), 32, 32, chars,
                            64 * int(kind) + 288, 0, 32, 32)
        if scroll_x == 14600:
            draw_masked(view, 192, 400, 64, 32, values, 2432, 0, 64, 32)
        view.save(out / f"scroller_{scroll_x:05d}.png")
    load("タイトル").save(out / "title.png")
    title = load("タイトル")
    for k in range(-2, 6):
        draw_masked(title, 70, 175 + 58 * k, 48, 48, chars, 32, 32, 32, 32)
    title.save(out / "title_all_cursors.png")
    scroll = load("スクロール背景")
    wide = Image.new("RGB", (768 * 2, 512))
    wide.paste(scroll, (0, 0))
    wide.paste(scroll, (768, 0))
    wide.crop((384, 0, 384 + 768, 512)).save(out / "scroll_seam.png")
    print(f"previews in {out}")


if __name__ == "__main__":
    main()
