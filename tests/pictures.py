#!/usr/bin/python3
"""Compares what a window showed (an xwd dump) with the game's own
screenshot (a PNG), for the window tests.

usage: pictures.py SCREENSHOT.png WINDOW.xwd SCALE [--marker X Y W H] [--ignore X Y W H]

The window must show the screenshot at SCALE, each picture pixel as a
SCALE x SCALE square, centred. With --marker, that rectangle (in picture
pixels) must instead hold the paused marker's white ink; --ignore leaves a
rectangle out (something that moves on its own between the two frames).
Prints what differs; exit status 1 then.
"""

import struct
import sys

from png_read import read_png_rgb


def read_png(path):
    """(width, height, rows of 0xRRGGBB) of the game's screenshot."""
    width, height, rgb = read_png_rgb(path)
    rows = []
    for y in range(height):
        line = rgb[y * width * 3:(y + 1) * width * 3]
        rows.append([(line[i] << 16) | (line[i + 1] << 8) | line[i + 2] for i in range(0, width * 3, 3)])
    return width, height, rows


def read_xwd(path):
    """(width, height, rows of 0xRRGGBB) of a 24-bit xwd window dump."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header, depth, width, height = fields[0], fields[3], fields[4], fields[5]
    byte_order, bits, stride, colours = fields[7], fields[11], fields[12], fields[19]
    assert depth == 24 and bits == 32, f"{path}: depth {depth}, {bits} bits a pixel"
    order = "<" if byte_order == 0 else ">"
    start = header + colours * 12
    rows = []
    for y in range(height):
        line = data[start + y * stride:start + y * stride + width * 4]
        rows.append([v & 0xFFFFFF for v in struct.unpack(f"{order}{width}I", line)])
    return width, height, rows


def main():
    shot_w, shot_h, shot = read_png(sys.argv[1])
    win_w, win_h, win = read_xwd(sys.argv[2])
    scale = int(sys.argv[3])
    boxes = {"--marker": None, "--ignore": None}
    rest = sys.argv[4:]
    while rest:
        boxes[rest[0]] = tuple(int(v) for v in rest[1:5])
        rest = rest[5:]
    marker, ignored = boxes["--marker"], boxes["--ignore"]

    def within(box, x, y):
        return box is not None and box[0] <= x < box[0] + box[2] and box[1] <= y < box[1] + box[3]
    left, top = (win_w - shot_w * scale) // 2, (win_h - shot_h * scale) // 2
    if left < 0 or top < 0:
        print(f"  the window is {win_w}x{win_h}, too small for the picture at scale {scale}")
        return 1
    wrong, ink = [], 0
    for y in range(shot_h):
        for x in range(shot_w):
            if within(ignored, x, y):
                continue
            inside = within(marker, x, y)
            shown = {win[top + y * scale + j][left + x * scale + i] for j in range(scale) for i in range(scale)}
            if inside:
                ink += 0xFFFFFF in shown
            elif shown != {shot[y][x]}:
                wrong.append(f"({x}, {y}) shows {sorted(shown)} instead of {shot[y][x]:06x}")
    for w in wrong[:5]:
        print("  " + w)
    if wrong:
        print(f"  {len(wrong)} picture pixels differ")
    if marker and ink < 100:
        print(f"  the marker shows only {ink} ink pixels")
    return 1 if wrong or (marker and ink < 100) else 0


if __name__ == "__main__":
    sys.exit(main())
