#!/usr/bin/env bash
# Usage: build.sh test|release   (test: Debug with sanitizers and tests; release: optimised, with benchmarks)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
case "$kind" in
  # Both compile with clang 16: the tests run the compiler that builds what users run, and the
  # test build's code and sanitizers take half the CPU time of gcc.
  test)    dir="$here/build/test";    opts=(-DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_TESTS=ON -DQV_BENCH=OFF
                                             -DCMAKE_CXX_COMPILER=clang++-16) ;;
  release) dir="$here/build/release"; opts=(-DCMAKE_BUILD_TYPE=Release -DQV_SANITIZE=OFF -DQV_TESTS=OFF -DQV_BENCH=ON
                                             -DCMAKE_CXX_COMPILER=clang++-16) ;;
  *) echo "usage: $0 test|release" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$dir" -G Ninja "${opts[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
