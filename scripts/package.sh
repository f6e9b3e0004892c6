#!/usr/bin/env bash
# Builds the Debian package dist/pomute_VERSION_ARCH.deb from a copy of the
# project (the working tree is left as it is) with dpkg-buildpackage and
# debhelper, installing what the build needs when it is missing; then checks
# it: the metainfo with appstreamcli, the menu entry with
# desktop-file-validate, the package with lintian (no error, no warning), and
# installs, plays and removes it (tests/package_test.sh).
#
# usage: scripts/package.sh [--no-install-test]
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
install_test=1
case ${1:-} in
  "") ;;
  --no-install-test) install_test=0 ;;
  *) echo "usage: scripts/package.sh [--no-install-test]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh dpkg-dev debhelper fakeroot lintian appstream desktop-file-utils
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  # What debian/control asks for to build the game.
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq --no-install-recommends "$project"
fi

# The version is the CMake project's; the changelog and the metainfo record
# its release and must agree.
bash tests/version_test.sh "$project"
version=$(sed -n 's/^project(pomute VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=dist/pomute_${version}_${arch}.deb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/pomute-$version
mkdir "$tree"
# The files of the project, without build folders or anything ignored.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
    [[ -e $f ]] && printf '%s\0' "$f"
  done | tar --null -T - -cf - | tar -xf - -C "$tree"
else
  tar --exclude='./build*' --exclude='./dist/*.deb' -cf - . | tar -xf - -C "$tree"
fi

echo "Building $deb"
# No debug symbols package (noddebs), so the game is compiled without the
# debug information that would be stripped from it anyway.
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc) nocheck noddebs" DEB_CFLAGS_STRIP=-g DEB_CXXFLAGS_STRIP=-g \
  dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; echo "FAIL: dpkg-buildpackage (log above)" >&2; exit 1; }
mkdir -p dist
mv "$work/pomute_${version}_${arch}.deb" "$deb"

fail() { echo "FAIL: $*" >&2; exit 1; }
appstreamcli validate --no-net --pedantic dist/io.github.pomute.pomute.metainfo.xml ||
  fail "the metainfo does not validate"
desktop-file-validate dist/pomute.desktop || fail "the desktop entry does not validate"
# Info tags are shown but are no failure; errors and warnings are.
LC_ALL=C.UTF-8 lintian --display-info --fail-on error,warning "$deb" || fail "lintian found errors or warnings in $deb"
echo "PASS: $deb built; metainfo, desktop entry and lintian clean"

if ((install_test)); then
  bash tests/package_test.sh "$deb" "$project"
fi
