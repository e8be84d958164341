#!/usr/bin/env bash
# Builds the Debian package of the reader: quillmark_<version>_<arch>.deb in the build folder.
# Usage: package.sh [BUILD_DIR] (default build-package; a Release build without tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
jobs=${JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G DEB)
ls "$build"/quillmark_*.deb
