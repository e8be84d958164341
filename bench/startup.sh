#!/usr/bin/env bash
# Launch to the painted main window, side by side in one run: the reader on the sample collection
# and on a 20,000-text synthetic collection, each against a minimal Qt program that shows the same
# first text in a QTextBrowser (the limit). The reader keeps its splash up for 300 ms and builds
# its main window meanwhile, so it can paint no sooner than the splash's end (splash + 300 ms).
# Goal: the reader paints no later than 1.3x the limit, or, when the splash ends later than that,
# within 0.3x the limit of the splash's end.
#   bench/startup.sh [BUILD_DIR] [RUNS]
# Needs Xvfb. Makes the synthetic collection once under $QM_SYNTH (default /tmp/qm-synth).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
synth=${QM_SYNTH:-/tmp/qm-synth}
quill=$build/bin/quill

if [ ! -f "$synth/p20k/XX_bin.dat" ]; then
    echo "making the 20,000-text collection in $synth (a few minutes)" >&2
    rm -rf "$synth" && mkdir -p "$synth/p20k"
    python3 "$root/collection/tools/make_synthetic.py" "$synth/src" --texts 20000 >/dev/null
    "$quill" recode "$synth/src" "$synth/stage" >/dev/null
    "$quill" pack "$synth/stage" "$synth/p20k/XX_bin.dat" >/dev/null
    "$quill" index --out "$synth/stage" "$synth/p20k" >/dev/null
    "$quill" pack "$synth/stage" "$synth/p20k/XX_bin.dat" >/dev/null
    rm -rf "$synth/src" "$synth/stage"
fi

display=":$((150 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display QUILLMARK_STARTUP_PROBE=exit QUILLMARK_NO_DIALOGS=1 XDG_CONFIG_HOME=$work/config

# The first text the reader opens: the first entry of its first contents list, as UTF-8.
first_text() { # first_text PROGRAM_DIR OUT.html
    python3 - "$quill" "$1" "$2" <<'PY'
import re, subprocess, sys
quill, program, out = sys.argv[1:4]
archive = subprocess.run(["sh", "-c", 'ls "$0"/*_bin.dat | head -1', program], capture_output=True, text=True).stdout.strip()
cat = lambda p: subprocess.run([quill, "cat", archive, p], capture_output=True, check=True).stdout
struct = cat("struct.txt").decode("cp1251")
rr = cat("rr.txt").decode("cp1251").split("\r\n")
folder = rr[0].split("\t")[1] if len(rr) > 2 else ""
for line in rr[:-2]:
    cols = line.split("\t")
    if len(cols) > 2 and archive.endswith(cols[2] + "_bin.dat"):
        folder = cols[1]
lst = re.search(r"(?i)\*tree.*?fnlist=\s*([^;\r\n]+)", struct, re.S).group(1).strip()
entry = cat(folder + "\\" + lst).decode("cp1251").splitlines()[0]
path = entry.lstrip("\t ").split(";")[0].split("=")[0]
html = cat(path).decode("cp1251").replace("windows-1251", "utf-8")
open(out, "w", encoding="utf-8").write(html)
PY
}

# Milliseconds from the launch to the first paint, and to the splash (0 when none).
painted() {
    local start out splash
    start=$(date +%s%3N)
    out=$("$@" 2>&1 >/dev/null || true)
    splash=$(echo "$out" | awk '$2 == "splash" {print $3}')
    echo "$(($(echo "$out" | awk '$2 == "painted" {print $3}') - start)) $((${splash:-$start} - start))"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

status=0
for case in "sample:$build/bin" "20000 texts:$synth/p20k"; do
    name=${case%%:*}
    program=${case#*:}
    first_text "$program" "$work/first.html"
    : >"$work/ours" && : >"$work/limit"
    for _ in $(seq "$runs"); do
        painted "$build/bin/quillmark" "$program" >>"$work/ours"
        painted "$build/bench/startup_reference" "$work/first.html" >>"$work/limit"
    done
    ours=$(cut -d' ' -f1 <"$work/ours" | median)
    splash=$(cut -d' ' -f2 <"$work/ours" | median)
    limit=$(cut -d' ' -f1 <"$work/limit" | median)
    floor=$((splash + 300 + limit * 3 / 10))
    goal=$((limit * 13 / 10 > floor ? limit * 13 / 10 : floor))
    verdict=ok
    [ "$ours" -le "$goal" ] || { verdict=SLOW; status=1; }
    printf '%-12s reader %4d ms (splash at %3d)  limit %4d ms  ratio %.2f  goal %4d ms  %s\n' "$name" "$ours" \
        "$splash" "$limit" "$(awk -v a="$ours" -v b="$limit" 'BEGIN {print a / b}')" "$goal" "$verdict"
done
exit $status
