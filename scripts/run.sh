#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs the main job on the bundled sample: the
# page images of every record, then the print job through a private CUPS server to its PDF queue.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" release
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$here/build/release/programs/render_sample" "$here/examples/sample.kbt" "$here/build/release/out"
# The private print server (its own configuration, spool and port); stopped however the job ends.
cups=$("$here/scripts/cups-test.sh" start)
export $cups
trap '"$here/scripts/cups-test.sh" stop "$QV_CUPS_DIR"' EXIT
"$here/build/release/programs/print_sample" "$here/examples/sample.kbt" "$here/build/release/out/sample.pdf"
