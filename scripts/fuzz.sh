#!/usr/bin/env bash
# Usage: fuzz.sh [-j N] SECONDS [TARGET...]
#
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build/fuzz, writes their first inputs with fuzz_seeds, and runs each target (all of them
# unless named) for SECONDS, N at a time (default 1). Inputs that found something new stay in
# build/fuzz/corpus/<target>; a crash, a time-out or an out-of-memory input (2 GB in all, or
# 256 MB in one allocation) is saved under
# build/fuzz/findings/<target>/ and the target goes on fuzzing in a fresh process; every finding
# is listed at the end, and the script then exits with 1. Replay one: build/fuzz/fuzz/<target> FILE.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=1
if [[ "${1:-}" == "-j" ]]; then
  jobs=${2:?usage: fuzz.sh [-j N] SECONDS [TARGET...]}
  shift 2
fi
seconds=${1:?usage: fuzz.sh [-j N] SECONDS [TARGET...]}
shift
# QV_FUZZ_DIR: another build folder, for a second run beside a running one.
dir="${QV_FUZZ_DIR:-$here/build/fuzz}"

"$here/scripts/install-deps.sh"
# The fuzzer's compiler and runtime.
missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

CXX=clang++ cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DQV_SANITIZE=ON -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target fuzz

rm -rf "$dir/seeds" "$dir/scratch" "$dir/run"
"$dir/fuzz/fuzz_seeds" "$dir/seeds"
# The runs use copies, so that a rebuild meanwhile leaves them alone.
mkdir -p "$dir/run"
find "$dir/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable -exec cp {} "$dir/run/" \;

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  mapfile -t targets < <(cd "$dir/fuzz" && ls fuzz_template fuzz_picture_* fuzz_data_* fuzz_net_* 2>/dev/null)
fi

# Longest input per family: room for the seeds and what grows from them.
max_len() {
  case "$1" in
    fuzz_template) echo 65536 ;;
    fuzz_data_xlsx | fuzz_data_xls | fuzz_data_db) echo 32768 ;;
    *) echo 16384 ;;
  esac
}

run_one() {
  local t=$1
  local corpus="$dir/corpus/$t" found="$dir/findings/$t" log="$dir/logs/$t.log"
  mkdir -p "$corpus" "$found" "$dir/logs" "$dir/seeds/$t"
  # One child process at a time, started again after a finding.
  QV_FUZZ_SCRATCH="$dir/scratch/$t" "$dir/run/$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_len="$(max_len "$t")" -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10 -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$found/" "$corpus" "$dir/seeds/$t" >"$log" 2>&1 || true
  local runs
  runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  if compgen -G "$found/*" >/dev/null; then
    echo "$t: FOUND $(ls "$found" | wc -l) input(s) in ${runs:-?} runs, see $log"
  else
    echo "$t: no finding (${runs:-?} runs)"
  fi
}

export -f run_one max_len
export dir seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
for t in "${targets[@]}"; do
  for f in "$dir/findings/$t"/*; do
    [[ -e "$f" ]] || continue
    echo "finding of $t: $f (replay: $dir/fuzz/$t $f)"
    status=1
  done
done
exit $status
