#!/usr/bin/env bash
# Installs and builds what the reader needs (the reader and the sample collection, nothing else)
# and starts it on the sample collection. Without a display it runs under a virtual one, saves a
# screenshot, prints its path and closes the reader.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" run
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target quillmark collection
reader="$build/bin/quillmark"

if [ -n "${DISPLAY:-}" ] && [ -z "${QM_SCREENSHOT:-}" ]; then
    exec "$reader" "$@"
fi

shot=${QM_SCREENSHOT:-/tmp/quillmark-screenshot.png}
display=":$((90 + RANDOM % 100))"
xvfb=""
reader_pid=""
cleanup() {
    [ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    return 0
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
DISPLAY=$display "$reader" "$@" &
reader_pid=$!
sleep "${QM_SCREENSHOT_DELAY:-4}"
if ! kill -0 "$reader_pid" 2>/dev/null; then
    wait "$reader_pid" || true
    reader_pid=""
    echo "the reader ended before the screenshot" >&2
    exit 1
fi
DISPLAY=$display import -window root "$shot"
echo "$shot"
