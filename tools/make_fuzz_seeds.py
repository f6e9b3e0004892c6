#!/usr/bin/python3
"""Makes the seed corpus of the fuzz harnesses from the shipped data files.

Run from anywhere: /usr/bin/python3 tools/make_fuzz_seeds.py

Writes fuzz/corpus/<harness>/ next to this tools/ folder: the first board of
each stage file (for the game's reader and the editor's writer), the enemy file, the ball sheet and its mask re-encoded in
every BMP layout the game reads (kept small, so that fuzzing stays fast),
best-score files, input scripts and settings files as the game writes them, and
the music and cue texts cut into one tune a seed. The output is the same on
every run.
"""

import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
CORPUS = ROOT / "fuzz" / "corpus"


def write(harness, name, data):
    folder = CORPUS / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))


def stage_seeds():
    for n, name in enumerate(["ブロックデータ.txt", "エキストラブロックデータ.txt", "ハイブリッドブロックデータ.txt"]):
        lines = (DATA / "データ" / name).read_bytes().split(b"\n")
        board = b"\n".join(lines[:32]) + b"\n"
        for harness in ("stage_file", "stage_text"):
            write(harness, f"board{n}.txt", board)
    first = (DATA / "データ" / "ブロックデータ.txt").read_bytes().split(b"\n")[:32]
    values = b",".join(v.strip() for line in first for v in line.split(b","))
    for harness in ("stage_file", "stage_text"):
        write(harness, "one_line_bom.txt", b"\xef\xbb\xbf" + values + b"\r\n")


def token_seeds():
    write("number_token", "enemies.txt", (DATA / "データ" / "敵データ.txt").read_bytes())
    write("number_token", "edges.txt", "0 -0 +7 -32768 32767 32768 -32769 1.5 .5 7. 1e3 -3e+2 1E-2\r\n")


def best_score_seeds():
    for name, text in [("57", "57\r\n"), ("zero", "0\r\n"), ("negative", "-12\r\n"),
                       ("bom", "\ufeff32767\r\n")]:
        write("best_score", name, text)


def script_seeds():
    write("input_script", "menu.txt", "2 -\n1 DOWN\n1 -\n1 DOWN\n5 -\n")
    write("input_script", "joystick.txt", "# warm up\n2 -\n\n1 DOWN+Z   # choose\n3 JOY 0 65535 3\n")
    write("input_script", "all_keys.txt", "10 LEFT+RIGHT+UP+DOWN+Z+X\r\n60 -\n")


def music_seeds():
    # One seed a tune, each with the comment lines before it, so that the
    # fuzzer starts from every command the texts use.
    for text_name, prefix in [("音楽.mml", "music"), ("効果音.mml", "cue")]:
        text = (DATA / "サウンド" / text_name).read_text(encoding="utf-8")
        tunes, current = [], []
        for line in text.split("\n"):
            if line.startswith("tune ") and any(l.startswith("tune ") for l in current):
                tunes.append(current)
                current = []
            current.append(line)
        tunes.append(current)
        for tune in tunes:
            name = next(l.split()[1] for l in tune if l.startswith("tune "))
            write("music_text", f"{prefix}_{name}.mml", "\n".join(tune) + "\n")
    # Long runs of sharps and flats on one note, which the seeds above
    # never reach by mutation.
    write("music_text", "sharps_and_flats.mml",
          "tune t\nA o8 b" + "+" * 340 + "4 o0 c" + "-" * 340 + " c++++++++++++ o4 d+-+-\n")


def read_bmp24(path):
    """The pixels of a 24-bit bottom-up BMP as rows of (r, g, b), top first."""
    data = path.read_bytes()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        rows.append([tuple(data[start + 3 * x + 2 - k] for k in range(3)) for x in range(width)])
    return rows


def bmp(width, height, bits, pixel_bytes, palette=b"", compression=0, header=40, top_down=False):
    offset = 14 + header + len(palette)
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, -height if top_down else height, 1, bits,
                           compression, len(pixel_bytes), 2835, 2835, len(palette) // 4, 0)
        info += bytes(header - 40)
    return b"BM" + struct.pack("<IHHI", offset + len(pixel_bytes), 0, 0, offset) + info + palette + pixel_bytes


def pad(row):
    return row + bytes(-len(row) % 4)


def bitmap_seeds():
    for name in ["ボール.bmp", "ボール_mask.bmp"]:
        write("bmp_header", name, (DATA / "ビットマップ" / name).read_bytes())
    rows = read_bmp24(DATA / "ビットマップ" / "ボール.bmp")
    width, height = len(rows[0]), len(rows)
    bgr = [pad(b"".join(bytes((b, g, r)) for r, g, b in row)) for row in rows]
    write("bmp_header", "top_down.bmp", bmp(width, height, 24, b"".join(bgr), top_down=True))
    write("bmp_header", "core_header.bmp", bmp(width, height, 24, b"".join(reversed(bgr)), header=12))

    colours = sorted({p for row in rows for p in row})[:256]
    index = {c: i for i, c in enumerate(colours)}
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    indexed = [bytes(index.get(p, 0) for p in row) for row in rows]
    write("bmp_header", "palette8.bmp", bmp(width, height, 8, b"".join(pad(r) for r in reversed(indexed)), palette))
    rle = b""
    for row in reversed(indexed):
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and run < 255 and row[x + run] == row[x]:
                run += 1
            rle += bytes((run, row[x]))
            x += run
        rle += b"\x00\x00"
    rle += b"\x00\x01"
    write("bmp_header", "rle8.bmp", bmp(width, height, 8, rle, palette, compression=1))

    mask = read_bmp24(DATA / "ビットマップ" / "ボール_mask.bmp")
    bits = []
    for row in reversed(mask):
        packed = bytearray((width + 7) // 8)
        for x, p in enumerate(row):
            if p[0] > 127:
                packed[x // 8] |= 0x80 >> (x % 8)
        bits.append(pad(bytes(packed)))
    write("bmp_header", "mask1.bmp", bmp(width, height, 1, b"".join(bits), b"\x00\x00\x00\x00\xff\xff\xff\x00"))

    masks = struct.pack("<III", 0x00FF0000, 0x0000FF00, 0x000000FF)
    argb = b"".join(b"".join(bytes((b, g, r, 0)) for r, g, b in row) for row in reversed(rows))
    write("bmp_header", "bitfields32.bmp", bmp(width, height, 32, argb, masks, compression=3))


def settings_seeds():
    write("settings", "full.ini", "# mine\n[display]\nscale = 2\nfit = yes\nfullscreen = no\n\n[game]\n"
          "language = en\n\n[sound]\nmute = no\nvolume = 80\nmusic-volume = 40\n\n[keys]\n"
          "left = Left, A\nright = Right, D\nup = Up\ndown = Down\nbutton1 = Z, Space\nbutton2 = X\n"
          "pause = P\nmute = M\nhelp = F1\nmenu = Escape\n")
    write("settings", "crlf.ini", "\ufeff; edited on another machine\r\n[Keys]\r\nDOWN = keypad 2\r\n")
    # Lines the game skips among lines it uses, which a change must keep.
    write("settings", "skipped_lines.ini", "[display]\nscale = 9\nfit = yes  # mine\n[colours]\nball = red\n"
          "[keys]\nleft = A\nright = a\n[sound]\nmute=perhaps\nloudness = 11\n[display")


def main():
    stage_seeds()
    token_seeds()
    best_score_seeds()
    script_seeds()
    bitmap_seeds()
    music_seeds()
    settings_seeds()


if __name__ == "__main__":
    main()
