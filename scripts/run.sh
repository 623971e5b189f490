#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs the main job on the bundled sample.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" release
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$here/build/release/programs/render_sample" "$here/examples/sample.kbt" "$here/build/release/out"
