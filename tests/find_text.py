#!/usr/bin/python3
"""Finds words drawn in the overlay's font on a picture, for the window tests.

usage: find_text.py PICTURE FONT TEXT [--scale N]

PICTURE is the game's PNG screenshot or an xwd dump of its window (shown
at SCALE, centred); FONT the game's bitmap font (データ/フォント.txt). The
words must stand somewhere in white, each lit pixel of their glyphs white
and the unlit ones not. Exit status 0 when found, 1 (saying so) when not.
"""

import sys

from pictures import read_png, read_xwd


def read_font(path):
    glyphs = {}
    for line in open(path, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        fields = line.split()
        glyphs[chr(int(fields[0], 16))] = (int(fields[1]), [int(r, 16) for r in fields[2:]])
    return glyphs


def main():
    path, font_path, text = sys.argv[1:4]
    scale = int(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[4] == "--scale" else 1
    width, height, rows = read_xwd(path) if path.endswith(".xwd") else read_png(path)
    if scale > 1 or path.endswith(".xwd"):
        left, top = (width - 768 * scale) // 2, (height - 512 * scale) // 2
        rows = [[rows[top + y * scale][left + x * scale] for x in range(768)] for y in range(512)]
        width, height = 768, 512
    glyphs = read_font(font_path)
    lit, unlit = [], []
    x = 0
    for ch in text:
        advance, bits = glyphs[ch]
        for gy, row in enumerate(bits):
            for gx in range(advance):
                (lit if row & (0x8000 >> gx) else unlit).append((x + gx, gy))
        x += advance
    white = 0xFFFFFF
    first_x, first_y = lit[0]
    for y in range(height - len(glyphs[text[0]][1]) + 1):
        for x0 in range(width - x + 1):
            if rows[y + first_y][x0 + first_x] != white:
                continue
            if all(rows[y + gy][x0 + gx] == white for gx, gy in lit) and \
               all(rows[y + gy][x0 + gx] != white for gx, gy in unlit):
                return 0
    print(f"{path}: '{text}' is not shown")
    return 1


if __name__ == "__main__":
    sys.exit(main())
