#!/bin/bash
# Usage: xvfb-own.sh XVFB SCREEN PROGRAM [ARGUMENT...]
# Runs the program on an X server of its own: Xvfb itself takes a display that no other server
# holds (-displayfd) and tells its number, so that two test runs on one machine never share a
# display. The server ends with the program, whose exit status is this script's.
set -uo pipefail
xvfb=$1 screen=$2
shift 2
log=$(mktemp)
coproc XVFB_SERVER { exec "$xvfb" -displayfd 1 -screen 0 "$screen" -nolisten tcp 2>"$log"; }
pid=$XVFB_SERVER_PID
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$log"' EXIT
display=
read -r -t 60 display <&"${XVFB_SERVER[0]}"
if [[ ! "$display" =~ ^[0-9]+$ ]]; then
  echo "xvfb-own.sh: the X server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
