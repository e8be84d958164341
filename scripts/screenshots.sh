#!/usr/bin/env bash
# Makes the README's screenshots: the reader on the sample collection under Xvfb, driven by
# reader_shot (see tools/reader_shot/main.cpp for the steps). Each shot is one line below.
# Usage: screenshots.sh [BUILD_DIR] [OUT_DIR]   (default build/ and docs/)
# QT_SCALE_FACTOR and QUILLMARK_DARK pass through, for a look at a dense screen or the dark palette;
# SHOT_SCREEN sets the virtual screen (default 1400x1000, e.g. 2400x1700 with QT_SCALE_FACTOR=2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs}
mkdir -p "$out"
cmake --build "$build" -j2 --target reader_shot collection >/dev/null

# A free display, and a settings and data folder of our own so that the shots start from defaults.
n=91
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
tmp=$(mktemp -d)
Xvfb ":$n" -screen 0 "${SHOT_SCREEN:-1400x1000}x24" -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
mkdir -p "$tmp/run" && chmod 700 "$tmp/run"
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb QUILLMARK_NO_DIALOGS=1
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run

shot() { "$build/bin/reader_shot" "$build/bin" "$@"; }

# The reader: a paper open beside its contents tree.
shot expand select:2 "shot:$out/screenshot-reader.png"
# The search window over the reader, with the hits of a word in every text.
shot expand select:2 command:showfind type:исследование key:Return "shot:$out/screenshot-search.png" key:Escape

echo "screenshots in $out"
