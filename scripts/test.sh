#!/usr/bin/env bash
# Installs what is missing, builds the test configuration and runs every test, with a private
# CUPS server for the printing tests (stopped at the end).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" test
export QV_LPRNG_LPR="$("$here/scripts/lprng-client.sh" || true)"
export QT_QPA_PLATFORM=offscreen
# The tests' temporary files go in a folder of this run, removed at its end: what a test killed
# at its timeout or stopped by a crash leaves goes with it.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/qv-tests.XXXXXX")
export TMPDIR=$run_tmp
trap 'rm -rf "$run_tmp"' EXIT
cups=$("$here/scripts/cups-test.sh" start)
export $cups
# A test program killed at its timeout cannot stop the server it started: each names this run,
# and the run stops them at its end.
export QV_CUPS_OWNER="test.sh-$$-$(date +%s%N)"
trap '"$here/scripts/cups-test.sh" stop "$QV_CUPS_DIR"; "$here/scripts/cups-test.sh" stop-owned "$QV_CUPS_OWNER"; rm -rf "$run_tmp"' EXIT
cd "$here/build/test"
# More tests than cores (twice as many, at most four more): many of them wait (on the spooler,
# the X server, timers) for much of their time.
cores=$(nproc)
jobs=$((2 * cores)); [ "$jobs" -gt $((cores + 4)) ] && jobs=$((cores + 4))
ctest --output-on-failure -j "$jobs" --timeout 300
