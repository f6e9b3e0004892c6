#!/usr/bin/env bash
# Prints ctest's resource file with a "cpu" slot for each of CORES cores
# (at least one): the tests that hold a core (tests/CMakeLists.txt) run
# no more at once than there are cores.
#
# usage: scripts/ctest_cores.sh CORES >FILE, then FILE given to ctest -j N
# as its file of resources (scripts/test.sh shows the whole line).
set -euo pipefail
cores=${1:?usage: scripts/ctest_cores.sh CORES}
((cores >= 1)) || cores=1
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}]}]}\n' "$cores"
