#!/usr/bin/env bash
# Installs, builds and starts the reader on the sample collection. Without a display it runs under
# a virtual one, saves a screenshot, prints its path and closes the reader.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
reader="${BUILD_DIR:-$root/build}/bin/quillmark"

if [ -n "${DISPLAY:-}" ] && [ -z "${QM_SCREENSHOT:-}" ]; then
    exec "$reader" "$@"
fi

shot=${QM_SCREENSHOT:-/tmp/quillmark-screenshot.png}
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $reader_pid $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
DISPLAY=$display "$reader" "$@" &
reader_pid=$!
sleep "${QM_SCREENSHOT_DELAY:-4}"
if ! kill -0 "$reader_pid" 2>/dev/null; then
    wait "$reader_pid" || true
    echo "the reader ended before the screenshot" >&2
    exit 1
fi
DISPLAY=$display import -window root "$shot"
echo "$shot"
