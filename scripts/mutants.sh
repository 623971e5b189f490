#!/usr/bin/env bash
# Usage: mutants.sh BASE N [SEED]
# Places N single-token faults at random in the non-test code changed since BASE (sites drawn from
# the added lines, so weighted by lines; SEED makes the draw repeatable), one at a time: builds the
# test configuration, runs the CTest entries of the test programs that link the changed file's
# library, and restores the file. A fault that does not compile is skipped and another site drawn;
# so is one that leaves every object of the release build as it was (the program users run is the
# same), and one that scripts/mutants-equivalent.tsv lists with the reason it is equivalent; both
# are listed as not counted. A failing test kills a fault only when it passes on the tree as it is
# (each is run there once), else the site is listed as not counted and another drawn. Prints a
# table (site, fault, killed by / survived) and the kill ratio last. Uses the cores it may run on
# (taskset); the tree is left as it was on every exit path.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 BASE N [SEED]" >&2
    exit 2
fi
base=$1
count=$2
seed=${3:-$RANDOM}
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/test"
release="$here/build/release"
judged="$here/scripts/mutants-equivalent.tsv"
cores=$(nproc)
work=$(mktemp -d)
mutated=""
cups_dir=""
tests_pid=""

restore() {
    if [ -n "$mutated" ] && [ -f "$work/original" ]; then
        cp "$work/original" "$here/$mutated"
        # A new time stamp, so the next build compiles the file again.
        touch "$here/$mutated"
        mutated=""
    fi
}
# The servers of test programs that a stopped run killed before they could stop them.
stop_strays() { "$here/scripts/cups-test.sh" stop-owned "$work" >/dev/null 2>&1 || true; }
cleanup() {
    if [ -n "$tests_pid" ]; then
        kill -TERM -- "-$tests_pid" 2>/dev/null || true
        wait "$tests_pid" 2>/dev/null || true
    fi
    restore
    stop_strays
    if [ -n "$cups_dir" ]; then
        "$here/scripts/cups-test.sh" stop "$cups_dir" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

git -C "$here" rev-parse --verify -q "$base^{commit}" >/dev/null || { echo "mutants: no commit $base" >&2; exit 2; }
[ -f "$build/build.ninja" ] || "$here/scripts/build.sh" test >/dev/null
# The release build as the tree is, and the objects each file is compiled into.
[ -f "$release/build.ninja" ] || "$here/scripts/build.sh" release >/dev/null
cmake --build "$release" -j "$cores" >/dev/null
ninja -C "$release" -t deps | python3 "$here/scripts/mutants.py" objects "$here" "$release" >"$work/objects"
(cd "$release" && sha1sum $(cut -f2 "$work/objects" | sort -u)) >"$work/sums"

echo "seed $seed, $count sites from the changes since $base, $cores cores"
# The candidate sites: every added line of a .cpp or .h outside tests, bench and fuzz that one of
# the faults below applies to, shuffled by the seed.
git -C "$here" diff -U0 "$base" -- '*.cpp' '*.h' ':!tests/**' ':!bench/**' ':!fuzz/**' >"$work/diff"
python3 "$here/scripts/mutants.py" sites "$work/diff" "$here" "$seed" >"$work/sites"
total=$(wc -l <"$work/sites")
[ "$total" -gt 0 ] || { echo "mutants: no line to change since $base" >&2; exit 1; }

cups=$("$here/scripts/cups-test.sh" start)
export $cups
cups_dir=$QV_CUPS_DIR
export QT_QPA_PLATFORM=offscreen
# What the tests leave when a run is stopped stays in the work folder, or is stopped after it.
export QV_CUPS_OWNER=$work
mkdir -p "$work/tmp"
export TMPDIR=$work/tmp
export QV_LPRNG_LPR="$("$here/scripts/lprng-client.sh" 2>/dev/null || true)"

# The library a file belongs to: the nearest folder above it whose CMakeLists.txt names one.
library_of() {
    local dir
    dir=$(dirname "$1")
    while [ "$dir" != "." ] && [ "$dir" != "/" ]; do
        if [ -f "$here/$dir/CMakeLists.txt" ]; then
            sed -n 's/^qv_library(\([A-Za-z0-9_]*\).*/\1/p' "$here/$dir/CMakeLists.txt" | head -1
            return
        fi
        dir=$(dirname "$dir")
    done
}
# The test programs that link a library (its archive among their inputs), as CTest labels.
tests_linking() {
    local lib=$1 t
    for t in $(ninja -C "$build" -t targets all 2>/dev/null | sed -n 's#^\(tests/[a-z]*/[a-z_]*_tests\): CXX_EXECUTABLE_LINKER.*#\1#p'); do
        # grep reads to the end: with -q it stops at the first match, ninja writing on gets
        # SIGPIPE, and under pipefail the program would be left out.
        if ninja -C "$build" -t query "$t" 2>/dev/null | grep "/lib$lib\.a$\|^ *lib$lib\.a$\|[ |]$lib/lib$lib\.a$" >/dev/null; then
            basename "$t"
        fi
    done
}

printf '%-4s %-60s %-40s %s\n' "#" "site" "fault" "result"
done_n=0 killed=0 tried=0
while IFS=$'\t' read -r file line code fault; do
    [ "$done_n" -lt "$count" ] || break
    tried=$((tried + 1))
    if reason=$(python3 "$here/scripts/mutants.py" judged "$judged" "$here/$file" "$line" "$code"); then
        printf '%-4s %-60s %-40s %s\n' "-" "$file:$line" "$fault" "not counted: equivalent: $reason"
        continue
    fi
    cp "$here/$file" "$work/original"
    mutated=$file
    if ! python3 "$here/scripts/mutants.py" apply "$here/$file" "$line" "$code"; then
        restore
        continue
    fi
    objects=$(awk -F'\t' -v f="$file" '$1 == f { print $2 }' "$work/objects")
    if [ -n "$objects" ]; then
        if ! ninja -C "$release" $objects >"$work/build.log" 2>&1; then
            restore   # does not compile: another site
            continue
        fi
        same=$( (cd "$release" && sha1sum $objects) | grep -cFxf "$work/sums" || true)
        if [ "$same" -eq "$(echo "$objects" | wc -l)" ]; then
            printf '%-4s %-60s %-40s %s\n' "-" "$file:$line" "$fault" "not counted: the release build's code is the same"
            restore
            continue
        fi
    fi
    if ! cmake --build "$build" -j "$cores" >"$work/build.log" 2>&1; then
        restore   # does not compile: another site
        continue
    fi
    done_n=$((done_n + 1))
    lib=$(library_of "$file")
    labels=""
    [ -n "$lib" ] && labels=$(tests_linking "$lib" | paste -sd'|' -)
    if [ -n "$labels" ]; then
        selector=(-L "^($labels)\$")
    else
        selector=()   # a program's own file: every test
    fi
    # One failing test kills the fault: no further test is started then. The tests run in a
    # session of their own, so that a stop here stops them too.
    (cd "$build" && exec setsid ctest "${selector[@]}" -j "$cores" --stop-on-failure --timeout 300 >"$work/ctest.log" 2>&1) &
    tests_pid=$!
    if wait "$tests_pid"; then
        result="survived"
        tests_pid=""
        restore
    else
        tests_pid=""
        stop_strays
        restore
        # A failure counts only from a test that passes without the fault: each failing test is
        # run once on the tree as it is (a test failing there would kill every fault).
        unclean=""
        for name in $(sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(.*/\1/p' "$work/ctest.log"); do
            grep -qxF "$name" "$work/clean" 2>/dev/null && continue
            if ! grep -qxF "$name" "$work/unclean" 2>/dev/null; then
                cmake --build "$build" -j "$cores" >"$work/build.log" 2>&1 || true
                (cd "$build" && exec setsid ctest -R "^${name}\$" --timeout 300 >"$work/again.log" 2>&1) &
                tests_pid=$!
                if wait "$tests_pid"; then
                    echo "$name" >>"$work/clean"
                else
                    echo "$name" >>"$work/unclean"
                fi
                tests_pid=""
                stop_strays
            fi
            grep -qxF "$name" "$work/unclean" 2>/dev/null && unclean="$unclean $name"
        done
        if [ -n "$unclean" ]; then
            printf '%-4s %-60s %-40s %s\n' "-" "$file:$line" "$fault" "not counted: fails without the fault:$unclean"
            done_n=$((done_n - 1))
            continue
        fi
        killed=$((killed + 1))
        # A test that ran out of time says so: under load that may be the machine, not the fault.
        by=$(sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(([^)]*)\).*/\1 \2/p' "$work/ctest.log" | head -3 |
            awk '{ printf "%s%s", (NR > 1 ? " " : ""), ($2 == "Failed" ? $1 : $1 " (" $2 ")") }')
        result="killed by ${by:-a failing run}"
    fi
    printf '%-4s %-60s %-40s %s\n' "$done_n" "$file:$line" "$fault" "$result"
done <"$work/sites"
restore
# The builds again as the tree is.
cmake --build "$build" -j "$cores" >/dev/null 2>&1 || true
cmake --build "$release" -j "$cores" >/dev/null 2>&1 || true
if [ "$done_n" -lt "$count" ]; then
    echo "only $done_n faults compiled of $tried sites tried ($total candidates)"
fi
if [ "$done_n" -gt 0 ]; then
    echo "killed $killed of $done_n ($((100 * killed / done_n))%)"
fi
