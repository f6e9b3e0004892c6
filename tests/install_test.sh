#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: the
# program, its data, a valid menu entry and AppStream metainfo, the icon in
# every size and the man page; then that the installed game finds its data in ../share/pomute and
# keeps its best scores in $XDG_DATA_HOME/pomute/user_data (or
# ~/.local/share/pomute/user_data), while a game run from its build folder
# keeps them beside itself.
#
# usage: install_test.sh BUILD_DIR
# Exits 77 (skipped) when desktop-file-validate or appstreamcli is not
# installed.
set -uo pipefail

build=${1:?usage: install_test.sh BUILD_DIR}
build=$(realpath -- "$build")
if ! command -v desktop-file-validate >/dev/null 2>&1; then
  echo "SKIP: desktop-file-validate is not installed (Debian package desktop-file-utils)"
  exit 77
fi
if ! command -v appstreamcli >/dev/null 2>&1; then
  echo "SKIP: appstreamcli is not installed (Debian package appstream)"
  exit 77
fi
python=/usr/bin/python3
[[ -x $python ]] || python=$(command -v python3) || { echo "FAIL: python3 is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

metainfo=share/metainfo/io.github.pomute.pomute.metainfo.xml
for file in bin/pomute share/applications/pomute.desktop share/man/man6/pomute.6 $metainfo \
  share/pomute/ビットマップ/選手.bmp share/pomute/データ/ブロックデータ.txt share/pomute/サウンド/音楽.mml \
  share/pomute/サウンド/効果音.mml; do
  [[ -f $prefix/$file ]] || fail "$file was not installed"
done
[[ -x $prefix/bin/pomute ]] || fail "bin/pomute is not executable"
desktop-file-validate "$prefix/share/applications/pomute.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$prefix/$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "the metainfo does not validate"; }
grep -qx 'Categories=Game;ArcadeGame;' "$prefix/share/applications/pomute.desktop" || fail "the desktop entry's categories"
grep -qxF 'Name[ja]=ポムテのブロック崩し' "$prefix/share/applications/pomute.desktop" || fail "the desktop entry's name"
# The menu entry's second action opens the board editor.
sed -n '/^\[Desktop Action edit-boards\]/,$p' "$prefix/share/applications/pomute.desktop" | grep -qx 'Exec=pomute --edit' ||
  fail "the desktop entry has no action that opens the board editor"
if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -k -man -Tutf8 -ww -z "$prefix/share/man/man6/pomute.6" 2>&1)
  [[ -z $warnings ]] || fail "the man page has warnings: $warnings"
fi

"$python" - "$prefix/share/icons/hicolor" <<'PY' || fail "the icons (see above)"
import struct, sys
from pathlib import Path

root = Path(sys.argv[1])
bad = []
for size in (16, 32, 48, 64, 128, 256):
    png = root / f"{size}x{size}" / "apps" / "pomute.png"
    if not png.is_file():
        bad.append(f"{png} is missing")
        continue
    head = png.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        bad.append(f"{png} is not a PNG")
        continue
    w, h = struct.unpack(">II", head[16:24])
    if (w, h) != (size, size):
        bad.append(f"{png} is {w}x{h}")
for b in bad:
    print("  " + b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY

# --- Where the installed game keeps its scores.
mkdir -p "$work/home"
help_of() { env HOME="$work/home" "$@" --help; }
where=$(help_of env XDG_DATA_HOME="$work/xdg" "$prefix/bin/pomute") || fail "the installed game's --help failed"
grep -qF "Best scores are kept in $work/xdg/pomute/user_data" <<<"$where" || fail "installed, --help says: $where"
where=$(help_of env XDG_DATA_HOME= "$prefix/bin/pomute") || fail "--help failed"
grep -qF "Best scores are kept in $work/home/.local/share/pomute/user_data" <<<"$where" ||
  fail "installed with XDG_DATA_HOME empty, --help says: $where"
where=$(help_of env XDG_DATA_HOME="$work/xdg" "$build/pomute") || fail "the build's --help failed"
grep -qF "Best scores are kept in $build/user_data" <<<"$where" || fail "from the build folder, --help says: $where"

# The title reads the chosen mode's best from there: choose the normal
# stages (the cursor's first row) and look at BestStages.
mkdir -p "$work/xdg/pomute/user_data"
printf '1234\r\n' >"$work/xdg/pomute/user_data/打点王.txt"
printf '3 -\n3 Z\n2 -\n' >"$work/choose.txt"
(cd "$work" && env HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$prefix/bin/pomute" --headless --seed 1 \
  --input "$work/choose.txt" --dump-state "$work/state.json") >"$work/run.log" 2>&1 ||
  { cat "$work/run.log" >&2; fail "the installed game did not run"; }
"$python" - "$work/state.json" <<'PY' || fail "the installed game did not read its best score from XDG_DATA_HOME"
import json, sys
s = json.load(open(sys.argv[1], encoding="utf-8"))
if s["GameMode"] == 1 and s["BestStages"] == 1234:
    sys.exit(0)
print(f"  GameMode {s['GameMode']}, BestStages {s['BestStages']}", file=sys.stderr)
sys.exit(1)
PY

echo "PASS: installed to a scratch prefix; the installed game reads its data from share/pomute and its scores from \$XDG_DATA_HOME"
