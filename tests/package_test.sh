#!/usr/bin/env bash
# Installs the Debian package with dpkg -i, plays a scripted game from the
# title with the installed /usr/games/pomute as an ordinary user, and removes
# it with dpkg -r: the game must find its data in /usr/share/games/pomute,
# write its screenshot and best score under the user's XDG data folder (and
# nothing under /usr), and dpkg -r must leave none of the package's files.
#
# It runs in a throwaway root: a copy-on-write overlay of / in a mount
# namespace of its own, gone when the test ends, so the machine is left as
# it was. Where that cannot be set up it installs on the machine itself
# (root only) and removes the package afterwards.
#
# usage: package_test.sh PACKAGE.deb PROJECT_DIR
# Exits 77 (skipped) when neither is possible.
set -uo pipefail
export LC_ALL=C.UTF-8

deb=$(realpath -- "${1:?usage: package_test.sh PACKAGE.deb PROJECT_DIR}")
project=$(realpath -- "${2:?usage: package_test.sh PACKAGE.deb PROJECT_DIR}")
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ ${POMUTE_PACKAGE_TEST_INSIDE:-} != 1 ]]; then
  [[ $(id -u) -eq 0 ]] || { echo "SKIP: installing a package needs root"; exit 77; }
  dpkg-query -W -f='${Status}' pomute 2>/dev/null | grep -q "installed" &&
    fail "pomute is already installed here; remove it first (dpkg -r pomute)"
  work=$(mktemp -d)
  trap 'umount -l "$work/root" 2>/dev/null; rm -rf "$work"' EXIT
  # The game to play: the screenshot's recorded game of the normal stages,
  # then a bunt every ten seconds with the batter left standing, until the
  # lives are gone and the score is the new best; the title then starts the
  # next game with that best.
  {
    cat "$project/dist/screenshots/stage.txt"
    for _ in $(seq 12); do printf '1 Z\n600 -\n'; done
  } >"$work/game.txt"
  name=$(basename "$deb")
  cp "$deb" "$work/$name"
  cp "$0" "$work/package_test.sh"
  # Runs its arguments as root in a fresh overlay of / (a tmpfs takes the
  # writes) in a mount namespace of its own; all of it goes when they end.
  in_throwaway_root() {
    unshare --mount --propagation private bash -euc '
      work=$1 name=$2; shift 2
      mkdir -p "$work/layers" "$work/root"
      mount -t tmpfs tmpfs "$work/layers"
      mkdir "$work/layers/upper" "$work/layers/work"
      mount -t overlay overlay -o "lowerdir=/,upperdir=$work/layers/upper,workdir=$work/layers/work" "$work/root"
      for fs in proc sys dev; do mount --rbind "/$fs" "$work/root/$fs"; done
      mkdir -p "$work/root/tmp/package-test"
      cp "$work/$name" "$work/game.txt" "$work/package_test.sh" "$work/root/tmp/package-test/"
      exec chroot "$work/root" "$@"
    ' throwaway "$work" "$name" "$@"
  }
  if in_throwaway_root true 2>/dev/null; then
    echo "Installing into a throwaway overlay of /"
    in_throwaway_root env POMUTE_PACKAGE_TEST_INSIDE=1 bash /tmp/package-test/package_test.sh \
      "/tmp/package-test/$name" /tmp/package-test || fail "in the throwaway root (see above)"
    exit 0
  fi
  echo "No throwaway root here: installing on this machine and removing it afterwards"
  mkdir -p "$work/here"
  cp "$work/$name" "$work/game.txt" "$work/here/"
  POMUTE_PACKAGE_TEST_INSIDE=1 bash "$0" "$work/here/$name" "$work/here"
  status=$?
  dpkg-query -W -f='${Status}' pomute 2>/dev/null | grep -q "installed" && dpkg -r pomute >/dev/null
  exit $status
fi

# --- From here on, as root on the machine the package goes to.
bad() { echo "FAIL: $*" >&2; exit 1; }
game=$project/game.txt
logs=$(mktemp -d)
player=$(mktemp -d)  # the home of the user who plays
trap 'rm -rf "$logs" "$player"' EXIT

# Which of the package's paths exist before it is installed (folders such as
# /usr/games that other packages own too).
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t --quoting-style=literal | sed 's|^\./|/|; s|/$||' | grep -v '^\.\?$')
before=$(for p in "${paths[@]}"; do [[ -e $p || -L $p ]] && echo "$p"; done)

dpkg -i "$deb" >"$logs/install.log" 2>&1 || { cat "$logs/install.log" >&2; bad "dpkg -i failed"; }
for file in /usr/games/pomute /usr/share/games/pomute/ビットマップ/選手.bmp \
  /usr/share/games/pomute/データ/ブロックデータ.txt /usr/share/applications/pomute.desktop \
  /usr/share/metainfo/io.github.pomute.pomute.metainfo.xml /usr/share/man/man6/pomute.6.gz \
  /usr/share/icons/hicolor/48x48/apps/pomute.png /usr/share/doc/pomute/copyright /usr/share/doc/pomute/changelog.gz; do
  [[ -f $file ]] || bad "$file was not installed"
done

# An ordinary user with an empty home plays from the title.
cp "$game" "$player/game.txt"
chown -R nobody: "$player"
as_player() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin:/usr/games HOME="$player" XDG_DATA_HOME="$player/.local/share" "$@"
}
version=$(dpkg-deb -f "$deb" Version)
printed=$(as_player pomute --version) || bad "the installed pomute --version failed"
[[ $printed == "pomute $version" ]] || bad "pomute --version prints '$printed', the package is $version"
help=$(as_player pomute --help) || bad "the installed pomute --help failed"
grep -qF "Best scores are kept in $player/.local/share/pomute/user_data" <<<"$help" || bad "--help says: $help"

xdg=$player/.local/share/pomute
(cd "$player" && as_player /usr/games/pomute --headless --seed 1 --input game.txt \
  --screenshot "$xdg/last-frame.png" --dump-state "$xdg/last-frame.json") >"$logs/game.log" 2>&1 || { cat "$logs/game.log" >&2; bad "the installed game did not play"; }
best=$xdg/user_data/打点王.txt
[[ -f $best ]] || bad "no best score in $xdg/user_data: $(ls -A "$xdg/user_data" 2>&1)"
[[ $(cat "$best") =~ ^[1-9][0-9]*$'\r'?$ ]] || bad "$best holds '$(cat "$best")'"
[[ $(head -c 8 "$xdg/last-frame.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  bad "the screenshot $xdg/last-frame.png is not a PNG"
[[ $(stat -c %U "$best") == nobody ]] || bad "$best is not the player's"
score=$(tr -d '\r' <"$best")
grep -qF "\"BestStages\": $score," "$xdg/last-frame.json" ||
  bad "the next game did not read the best score $score back: $(grep -o '"BestStages": [^,]*' "$xdg/last-frame.json")"
[[ ! -e /usr/share/games/pomute/user_data ]] || bad "the game wrote user_data into /usr/share/games/pomute"

dpkg -r pomute >"$logs/remove.log" 2>&1 || { cat "$logs/remove.log" >&2; bad "dpkg -r failed"; }
after=$(for p in "${paths[@]}"; do [[ -e $p || -L $p ]] && echo "$p"; done)
left=$(comm -13 <(sort <<<"$before") <(sort <<<"$after"))
[[ -z $left ]] || bad "dpkg -r left the package's files behind: $left"
[[ -f $best ]] || bad "dpkg -r removed the player's best score"
echo "PASS: $(basename "$deb") installed, played a game from the title (best score $score), and removed without a trace"
