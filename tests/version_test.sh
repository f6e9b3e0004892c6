#!/usr/bin/env bash
# The version is set once, in CMakeLists.txt (project(pomute VERSION ...)).
# The Debian changelog and the AppStream metainfo record the same release
# (version and day), and the built game prints it for --version.
#
# usage: version_test.sh PROJECT_DIR [GAME]
set -uo pipefail
project=${1:?usage: version_test.sh PROJECT_DIR [GAME]}
game=${2:-}
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^project(pomute VERSION \([0-9.]*\).*/\1/p' "$project/CMakeLists.txt")
[[ -n $version ]] || fail "CMakeLists.txt: no project(pomute VERSION ...) line"

changelog=$project/debian/changelog
top=$(head -n 1 "$changelog")
[[ $top =~ ^pomute\ \(([^\)]*)\) ]] || fail "$changelog: the first line is not 'pomute (VERSION) ...': $top"
[[ ${BASH_REMATCH[1]} == "$version" ]] ||
  fail "$changelog: the newest entry is ${BASH_REMATCH[1]}, CMakeLists.txt says $version"
stamp=$(grep -m 1 '^ -- ' "$changelog" | sed 's/.*>  //')
day=$(date -u -d "$stamp" +%F 2>/dev/null) || fail "$changelog: the newest entry's date '$stamp' does not read"

metainfo=$project/dist/io.github.pomute.pomute.metainfo.xml
release=$(grep -m 1 -o '<release [^>]*>' "$metainfo")
[[ $release =~ version=\"([^\"]*)\" ]] || fail "$metainfo: no release with a version"
[[ ${BASH_REMATCH[1]} == "$version" ]] ||
  fail "$metainfo: the newest release is ${BASH_REMATCH[1]}, CMakeLists.txt says $version"
[[ $release =~ date=\"([^\"]*)\" ]] || fail "$metainfo: the newest release has no date"
[[ ${BASH_REMATCH[1]} == "$day" ]] ||
  fail "$metainfo: the newest release is dated ${BASH_REMATCH[1]}, $changelog $day"

if [[ -n $game ]]; then
  printed=$("$game" --version) || fail "$game --version failed"
  [[ $printed == "pomute $version" ]] || fail "$game --version prints '$printed', CMakeLists.txt says $version"
fi
echo "PASS: version $version of $day in CMakeLists.txt, debian/changelog, the metainfo${game:+ and --version}"
