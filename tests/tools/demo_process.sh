#!/usr/bin/env bash
# The demonstration as a person starts it: Ctrl+Alt+D pressed in the reader's window on a virtual
# display runs its steps and ends the program about eleven seconds later, with the settings written
# as at a normal close.
set -u
build=$2
reader=$build/bin/quillmark
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
n=120
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
tmp=$(mktemp -d)
Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; kill $pid 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
mkdir -p "$tmp/run" && chmod 700 "$tmp/run"
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb QUILLMARK_NO_DIALOGS=1
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run TMPDIR=$tmp

"$reader" "$build/bin" 2>"$tmp/reader.err" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid $pid 2>/dev/null | head -1)
[ -n "$window" ] || { echo "FAIL: the reader's window did not come up"; cat "$tmp/reader.err"; exit 1; }
sleep 1 # the splash has gone and the first text is shown
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
start=$(date +%s.%N)
xdotool key ctrl+alt+d
ended=0
for _ in $(seq 600); do
    kill -0 $pid 2>/dev/null || { ended=1; break; }
    sleep 0.1
done
end=$(date +%s.%N)
wait $pid
rc=$?
elapsed=$(python3 -c "print(round($end - $start, 1))")
fail=0
[ $ended -eq 1 ] || { echo "FAIL: still running 60 s after Ctrl+Alt+D"; fail=1; }
[ $rc -eq 0 ] || { echo "FAIL: exit code $rc"; fail=1; }
python3 -c "import sys; sys.exit(0 if 9 <= $elapsed <= 30 else 1)" || { echo "FAIL: ended after $elapsed s, not about eleven"; fail=1; }
grep -rqs "^TextVisited1=" "$tmp/config" || { echo "FAIL: the history of the opened results was not written at the end"; fail=1; }
echo "ended after $elapsed s with code $rc"
[ $fail -eq 0 ]
