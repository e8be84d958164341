#!/usr/bin/env bash
# Installs, builds and runs every test: the checks of formatting and static analysis, the normal
# build with the GUI tests also run shuffled in one process, then Debug with ASan and UBSan, and
# last every fuzz target for 30 s (two at a time), so that a target that no longer builds or starts
# fails here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" test
# A CUPS PDF queue for the printing tests (they skip without it).
bash "$root/scripts/cups_setup.sh"
jobs=$(nproc)

BUILD_DIR=$root/build bash "$root/scripts/build.sh" -DQM_BUILD_TESTS=ON -DQM_BUILD_BENCH=ON
bash "$root/scripts/lint.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"
# One process, shuffled and twice: a test that leans on another's leftovers fails here.
for gui in platform_tests ui_tests; do
    QT_QPA_PLATFORM=offscreen "$root/build/tests/$gui" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1
done

BUILD_DIR=$root/build-asan bash "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON \
    -DQM_BUILD_TESTS=ON -DQM_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"

# The normal build's quill packs the sample collection the seeds come from.
QM_FUZZ_TOOLS_BUILD=$root/build bash "$root/scripts/fuzz.sh" --smoke
