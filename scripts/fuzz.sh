#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes each of them.
#   fuzz.sh [SECONDS]   every target for SECONDS (default 60), one at a time
#   fuzz.sh --smoke     every target for 30 s, two at a time, as the test command runs it
# Each run starts from the seeds made from the sample collection (fuzz/make_seeds.py), the inputs
# of earlier findings (fuzz/regressions/<target>, replayed first) and the corpus kept in
# build-fuzz/corpus/<target>. Any finding (a crash, a sanitizer report, a failed property, a
# hang, memory beyond the limit) or a target that does not start makes the exit status non-zero;
# its input goes to build-fuzz/artifacts, its log to build-fuzz/logs. One line per target tells
# its executions and coverage.
# Environment: QM_FUZZ_TARGETS="fuzz_a fuzz_b" fuzzes only those; QM_FUZZ_JOBS sets how many run
# at once; QM_FUZZ_BUILD and QM_FUZZ_TOOLS_BUILD name the build folders (an existing tools build
# keeps its configuration).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

seconds=60
jobs=1
if [ "${1:-}" = "--smoke" ]; then
    seconds=30
    jobs=2
elif [ -n "${1:-}" ]; then
    case "$1" in
    *[!0-9]* | 0)
        echo "usage: fuzz.sh [SECONDS | --smoke]" >&2
        exit 2
        ;;
    esac
    seconds=$1
fi
jobs=${QM_FUZZ_JOBS:-$jobs}

bash "$root/scripts/setup.sh" fuzz
build=${QM_FUZZ_BUILD:-$root/build-fuzz}
tools=${QM_FUZZ_TOOLS_BUILD:-$root/build-fuzz-tools}
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
common=(-G Ninja -DQM_BUILD_GUI=OFF -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF "${launcher[@]}")

CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${common[@]}" -DQM_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets
# quill without the fuzzer's instrumentation packs the sample collection that the seeds come from.
# A tools build that is already configured (the test command's own) is used as it stands.
if [ ! -f "$tools/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$tools" "${common[@]}" >/dev/null
fi
cmake --build "$tools" -j"$(nproc)" --target quill collection

# The targets' scratch files go to a folder of this run that goes away with it, also after a crash
# or an interrupt. In memory where the machine has /dev/shm: the comment files are written the safe
# way, with a flush to the disk each time, which on a real disk costs four times the run.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    work=$(mktemp -d -p /dev/shm qm-fuzz.XXXXXX)
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
# An interrupted run stops the targets still running before their folder goes.
stop() {
    local f
    for f in "$work"/pid-*; do
        [ -e "$f" ] && kill "$(cat "$f")" 2>/dev/null
    done
    wait
    exit 130
}
trap stop INT TERM HUP
mkdir -p "$work/tmp" "$build/artifacts" "$build/logs"
python3 "$root/fuzz/make_seeds.py" "$tools/bin/quill" "$tools/bin/XX_bin.dat" "$work/seeds"

# The targets that should exist: one per fuzz/fuzz_*.cpp.
targets=()
for src in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    if [ -n "${QM_FUZZ_TARGETS:-}" ] && [[ " $QM_FUZZ_TARGETS " != *" $name "* ]]; then
        continue
    fi
    targets+=("$name")
done

# run_one NAME: fuzzes one target, leaves its summary line in $work/result-NAME.
run_one() {
    local name=$1 binary="$build/fuzz/$1" log="$build/logs/$1.log"
    local corpus="$build/corpus/$name" dirs=()
    mkdir -p "$corpus"
    dirs=("$corpus")
    [ -d "$work/seeds/$name" ] && dirs+=("$work/seeds/$name")
    [ -d "$root/fuzz/regressions/$name" ] && dirs+=("$root/fuzz/regressions/$name")
    local status=0
    if [ -x "$binary" ]; then
        TMPDIR="$work/tmp" ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
            UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
            nice -n 10 "$binary" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=60 \
            -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "${dirs[@]}" >"$log" 2>&1 &
        echo $! >"$work/pid-$name"
        wait $! || status=$?
        rm -f "$work/pid-$name"
    else
        echo "$binary is missing" >"$log"
        status=127
    fi
    local runs cov
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
    local verdict="ok"
    if [ "$status" != 0 ] && grep -qE 'Test unit written to|ERROR: libFuzzer|==ERROR:' "$log"; then
        verdict="FINDING (log: $log)"
    elif ! grep -q 'INITED' "$log"; then
        verdict="DID NOT START (log: $log)"
    elif [ "$status" != 0 ]; then
        verdict="FINDING (log: $log)"
    fi
    printf '%-24s %12s executions  %-22s %s\n' "$name" "${runs:-0}" "${cov:-no coverage}" "$verdict" \
        >"$work/result-$name"
}

echo "== fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
running=0
for name in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_one "$name" &
    running=$((running + 1))
done
wait

failed=0
for name in "${targets[@]}"; do
    cat "$work/result-$name"
    grep -q ' ok$' "$work/result-$name" || failed=1
done
if [ "$failed" != 0 ]; then
    echo "fuzzing found problems: inputs in $build/artifacts, logs in $build/logs" >&2
    exit 1
fi
