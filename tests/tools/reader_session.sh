#!/usr/bin/env bash
# shellcheck disable=SC2034  # variables read by the checks, which are strings evaluated by check
# The reader's session as a process: a second start brings the running window to the front and
# ends at once; SIGTERM and SIGINT end the reader with code 0 and its settings written, as closing
# the window does.
quill=$1
build=$2
reader=$build/bin/quillmark
export QT_QPA_PLATFORM=offscreen QUILLMARK_NO_DIALOGS=1 QUILLMARK_STARTUP_PROBE=1
tmp=$(mktemp -d)
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
conf=$XDG_CONFIG_HOME/Orvantis/Quillmark.conf
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $1"; fi; }
# Waits for a condition, at most about 20 seconds.
wait_for() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }

# A collection of our own, so that the title (and so the lock and the channel) is this test's alone.
mkdir -p "$tmp/src/Works" "$tmp/coll"
printf 'SessTest\tWorks\tST\tSession test %s\t\r\n\r\nend\r\n' "$$" > "$tmp/src/rr.txt"
printf '*window idnf=mainwin; caption=x; pointwhtogether=[800;500]\r\n' > "$tmp/src/struct.txt"
printf '<html><title>t</title>x</html>' > "$tmp/src/Works/a.htm"
"$quill" pack "$tmp/src" "$tmp/coll/ST_bin.dat" >/dev/null

# The window's place is written at the close only when the reader restores the last window.
start_reader() {
    mkdir -p "$(dirname "$conf")"
    printf '[SessTest]\nStartLastWin=true\n' > "$conf"
    err=$tmp/$1.err
    "$reader" "$tmp/coll" 2>"$err" &
    pid=$!
    wait_for 'grep -q "quillmark: painted" "$err"'
}

start_reader first
check "the reader starts" 'kill -0 $pid 2>/dev/null'
timeout 10 "$reader" "$tmp/coll" 2>"$tmp/second.err"
second_rc=$?
check "second start ends with 0 while the first runs" '[ $second_rc -eq 0 ] && kill -0 $pid 2>/dev/null'
check "second start never shows its own window" '! grep -q "quillmark: painted" "$tmp/second.err"'
check "the first comes to the front" 'wait_for "grep -q \"quillmark: raised\" \"$err\""'

for sig in TERM INT; do
    [ "$sig" = INT ] && start_reader "int"
    kill -s $sig $pid
    wait $pid
    rc=$?
    check "SIG$sig: exit code 0 (got $rc)" '[ $rc -eq 0 ]'
    check "SIG$sig: the window's place written" 'grep -q "^MainLeft=" "$conf" && grep -q "^MainWidth=" "$conf"'
    check "SIG$sig: the options written" '[ $(wc -l < "$conf") -gt 3 ]'
done

rm -rf "$tmp"
echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
