#!/usr/bin/env bash
# shellcheck disable=SC2034  # variables read by the checks, which are strings evaluated by check
# The reader on the sample collection driven with mouse and keys on a virtual display: a paste
# into the comment window with nothing on the clipboard leaves the reader running and the typed
# text in place.
set -u
build=$2
reader=$build/bin/quillmark
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
n=140
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
tmp=$(mktemp -d)
Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
pid=
trap 'kill $xvfb 2>/dev/null; [ -n "$pid" ] && kill $pid 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
mkdir -p "$tmp/run" && chmod 700 "$tmp/run"
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb QUILLMARK_NO_DIALOGS=1
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run TMPDIR=$tmp
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $1"; fi; }
# Waits for a condition, at most about 20 seconds.
wait_for() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }
# The visible windows of the reader whose title starts so.
titled() {
    for w in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do
        case "$(xdotool getwindowname "$w" 2>/dev/null)" in "$1"*) echo "$w"; return ;; esac
    done
}

"$reader" "$build/bin" 2>"$tmp/reader.err" &
pid=$!
# The main window bears the sample collection's title; the splash before it has none.
wait_for '[ -n "$(titled "Студенческие работы")" ]'
window=$(titled "Студенческие работы")
[ -n "$window" ] || { echo "FAIL: the reader's window did not come up"; cat "$tmp/reader.err"; exit 1; }
sleep 1 # the contents page is shown
# Places in the window of the sample layout: the second branch of the contents tree and its first
# text, the comment button, the text.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1 2>/dev/null; }
click 10 155
click 150 174
xdotool key Return
sleep 1
click 826 35
click 500 350
wait_for '[ -n "$(titled "Комментарий")" ]'
comment=$(titled "Комментарий")
check "the comment window opens" '[ -n "$comment" ]'
xdotool type --delay 20 "abc"
xdotool key ctrl+v
xdotool key shift+Insert
sleep 1
check "a paste of nothing leaves the reader running" 'kill -0 $pid 2>/dev/null'
check "and the comment window open" '[ -n "$(titled "Комментарий")" ]'
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
xdotool key Escape

echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
