#!/usr/bin/env bash
# Installs what is missing, builds the test configuration and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" test
export QT_QPA_PLATFORM=offscreen
cd "$here/build/test"
ctest --output-on-failure -j "$(nproc)" --timeout 300
