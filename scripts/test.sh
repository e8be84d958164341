#!/usr/bin/env bash
# Installs, builds and runs every test: the normal build, then Debug with ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# A CUPS PDF queue for the printing tests (they skip without it).
bash "$root/scripts/cups_setup.sh"
jobs=$(nproc)

BUILD_DIR=$root/build bash "$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

BUILD_DIR=$root/build-asan bash "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"
