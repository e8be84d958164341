#!/usr/bin/env bash
# shellcheck disable=SC2034  # variables read by the checks, which are strings evaluated by check
# The reader as a process: a second instance ends at once; a damaged or missing archive, or a pipe
# or a device in its place, ends with code 1 and its message on stderr.
quill=$1
build=$2
reader=$build/bin/quillmark
export QT_QPA_PLATFORM=offscreen QUILLMARK_NO_DIALOGS=1
tmp=$(mktemp -d)
export XDG_CONFIG_HOME=$tmp/config
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $1"; fi; }

# A fixture collection of our own, so that the title (and so the lock) is this test's alone.
mkdir -p "$tmp/src/Works" "$tmp/coll"
printf 'ProcTest\tWorks\tPT\tProcess test %s\t\r\n\r\nend\r\n' "$$" > "$tmp/src/rr.txt"
printf '*window idnf=mainwin; caption=x; pointwhtogether=[800;500]\r\n' > "$tmp/src/struct.txt"
printf '<html><title>t</title>x</html>' > "$tmp/src/Works/a.htm"
"$quill" pack "$tmp/src" "$tmp/coll/PT_bin.dat" >/dev/null

"$reader" "$tmp/coll" 2>"$tmp/first.err" &
first=$!
second_rc=124
for _ in $(seq 20); do
    sleep 0.5
    timeout 10 "$reader" "$tmp/coll" 2>/dev/null
    second_rc=$?
    [ $second_rc -eq 0 ] && break
done
check "second instance ends with 0 while the first runs" '[ $second_rc -eq 0 ] && kill -0 $first 2>/dev/null'
kill $first 2>/dev/null; wait $first 2>/dev/null

# Another user of the machine shares the temporary folder but has a runtime folder of their own:
# their reader of the same collection starts beside the first.
wait_for() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }
mkdir -p "$tmp/shared" "$tmp/runA" "$tmp/runB" && chmod 700 "$tmp/runA" "$tmp/runB"
TMPDIR=$tmp/shared XDG_RUNTIME_DIR=$tmp/runA QUILLMARK_STARTUP_PROBE=1 "$reader" "$tmp/coll" 2>"$tmp/a.err" &
user_a=$!
wait_for 'grep -q "quillmark: painted" "$tmp/a.err"'
TMPDIR=$tmp/shared XDG_RUNTIME_DIR=$tmp/runB QUILLMARK_STARTUP_PROBE=1 "$reader" "$tmp/coll" 2>"$tmp/b.err" &
user_b=$!
check "another user's reader of the same collection starts" 'wait_for "grep -q \"quillmark: painted\" \"$tmp/b.err\""'
check "beside the first one" 'kill -0 $user_a 2>/dev/null && kill -0 $user_b 2>/dev/null'
TMPDIR=$tmp/shared XDG_RUNTIME_DIR=$tmp/runA timeout 10 "$reader" "$tmp/coll" 2>/dev/null
again_rc=$?
check "the first user's second start still ends at once with 0" '[ $again_rc -eq 0 ]'
kill $user_a $user_b 2>/dev/null; wait $user_a $user_b 2>/dev/null

mkdir -p "$tmp/damaged" "$tmp/empty"
printf 'QM\xc5\x91\xa7\x51\x13\x4f\x9d\x2bgarbage-garbage-garbage' > "$tmp/damaged/DD_bin.dat"
timeout 20 "$reader" "$tmp/damaged" 2>"$tmp/damaged.err"
rc=$?
check "damaged archive: exit 1" '[ $rc -eq 1 ]'
check "damaged archive: message on stderr" 'grep -q "Файл испорчен: " "$tmp/damaged.err"'
timeout 20 "$reader" "$tmp/empty" 2>"$tmp/empty.err"
rc=$?
check "no archive: exit 1 with a message" '[ $rc -eq 1 ] && [ -s "$tmp/empty.err" ]'

# A pipe or a device named like the archive is no archive: a message, never a reader waiting for ever.
mkdir -p "$tmp/pipe" "$tmp/device"
mkfifo "$tmp/pipe/FF_bin.dat"
ln -s /dev/zero "$tmp/device/FD_bin.dat"
for kind in pipe device; do
    timeout 20 "$reader" "$tmp/$kind" 2>"$tmp/$kind.err"
    rc=$?
    check "$kind named like the archive: the reader ends with 1 and says why" \
        '[ $rc -eq 1 ] && grep -q "не обычный файл" "$tmp/$kind.err"'
    timeout 20 "$quill" ls "$tmp/$kind/"*_bin.dat >/dev/null 2>"$tmp/$kind-quill.err"
    rc=$?
    check "$kind named like the archive: quill ends and says why" \
        '[ $rc -ne 0 ] && [ $rc -ne 124 ] && grep -q "не обычный файл" "$tmp/$kind-quill.err"'
done

# Without dialogs every message box goes to stderr instead of being dropped.
mkdir -p "$tmp/src2/Works" "$tmp/coll2"
printf 'ProcTest2\tWorks\tPU\tProcess test two %s\t\r\n\r\nend\r\n' "$$" > "$tmp/src2/rr.txt"
printf '*window idnf=mainwin; caption=x; pointwhtogether=[800;500]\r\n*tree idnf=htmltree; width=200; selectcolor=0,0,0; selectcolortext=1,1,1; fnlist=none.lst; number=1\r\n' > "$tmp/src2/struct.txt"
printf '<html><title>t</title>x</html>' > "$tmp/src2/Works/a.htm"
"$quill" pack "$tmp/src2" "$tmp/coll2/PU_bin.dat" >/dev/null
timeout 8 "$reader" "$tmp/coll2" 2>"$tmp/nodialogs.err"
check "no dialogs: a warning box goes to stderr" 'grep -q "warning: Не найден файл оглавления" "$tmp/nodialogs.err"'

rm -rf "$tmp"
echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
