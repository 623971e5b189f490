#!/bin/bash
# Usage: cups-own.sh CUPS_TEST_SH PROGRAM [ARGUMENT...]
# Runs the program with a private CUPS server of its own (scripts/cups-test.sh start: its own
# folder and loopback port), so that programs that print, restart the server or read its queues'
# output files run beside each other without sharing one. The server stops when the program
# ends, whose exit status is this script's.
set -uo pipefail
cups_test=$1
shift
if ! env=$("$cups_test" start); then
  echo "cups-own.sh: the CUPS server did not start" >&2
  exit 1
fi
export $env
trap '"$cups_test" stop "$QV_CUPS_DIR"' EXIT
"$@"
