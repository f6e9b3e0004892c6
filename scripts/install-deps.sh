#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# Another install running at the same time (a second script, the system's
# own updates) holds the package manager's locks: this waits for it, up to
# POMUTE_APT_WAIT seconds (default 1200), instead of failing.
set -euo pipefail
missing=()
for pkg in "$@"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
wait_limit=${POMUTE_APT_WAIT:-1200}
deadline=$((SECONDS + wait_limit))
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# apt-get with the arguments given, again and again while it fails only
# because another one holds a lock. apt-get waits for dpkg's lock itself
# (DPkg::Lock::Timeout) but not for the package lists' lock, which
# `apt-get update` takes; that one is waited for here.
apt_waiting() {
  local told=0
  while :; do
    if DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout="$wait_limit" "$@" 2>"$log"; then
      cat "$log" >&2
      return 0
    fi
    if ! grep -qE 'Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock' "$log" ||
      ((SECONDS >= deadline)); then
      cat "$log" >&2
      return 1
    fi
    if ((told == 0)); then
      echo "Waiting for another package install to finish..." >&2
      told=1
    fi
    sleep 5
  done
}

apt_waiting update -qq
apt_waiting install -y -qq --no-install-recommends "${missing[@]}"
