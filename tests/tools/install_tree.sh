#!/usr/bin/env bash
# shellcheck disable=SC2034  # variables read by the checks, which are strings evaluated by check
# The installed tree: binaries, the sample collection, the menu entry, the icon sizes and the
# manual pages, installed into a temporary DESTDIR; the installed reader starts on the installed
# collection without an argument. Checks whose tool is missing are skipped.
build=$2
tmp=$(mktemp -d)
root=$tmp/root
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $1"; fi; }
skip() { echo "skipped: $1"; }

if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
usr=$root/usr

check "reader and tool installed, executable" '[ -x "$usr/bin/quillmark" ] && [ -x "$usr/bin/quill" ]'
check "sample collection: archive" '[ -s "$usr/share/quillmark/XX_bin.dat" ]'
check "sample collection: about page and help beside it" \
    '[ -s "$usr/share/quillmark/htmlstart/About/index.htm" ] && [ -s "$usr/share/quillmark/help/index.htm" ]'
check "the installed archive lists its texts" '"$usr/bin/quill" ls "$usr/share/quillmark/XX_bin.dat" | grep -qi "^rr.txt	"'

desktop=$usr/share/applications/quillmark.desktop
check "menu entry installed" '[ -f "$desktop" ]'
check "menu entry: names, category, optional folder argument" \
    'grep -q "^Name=" "$desktop" && grep -q "^Name\[ru\]=" "$desktop" && grep -q "^Categories=Education;" "$desktop" &&
     grep -q "^Exec=quillmark %f$" "$desktop" && grep -q "^Icon=quillmark$" "$desktop"'
if command -v desktop-file-validate >/dev/null; then
    check "menu entry validates" 'desktop-file-validate "$desktop"'
else
    skip "desktop-file-validate not installed"
fi

# The width and height of a PNG from its header.
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "none")' "$1"; }
for size in 16 22 24 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/quillmark.png
    check "icon ${size}x${size}" '[ -f "$png" ] && [ "$(png_size "$png")" = "${size}x${size}" ]'
done
check "scalable icon" 'grep -q "<svg" "$usr/share/icons/hicolor/scalable/apps/quillmark.svg"'

for page in quill quillmark; do
    check "manual page $page installed" '[ -s "$usr/share/man/man1/$page.1.gz" ]'
done
if command -v man >/dev/null; then
    MANWIDTH=200 man -l "$usr/share/man/man1/quill.1.gz" >"$tmp/quill.txt" 2>"$tmp/man.err"
    check "man -l renders quill(1) without warnings" '[ -s "$tmp/quill.txt" ] && ! grep -qi "warning" "$tmp/man.err"'
    # Every command the tool knows is in its manual.
    for command in $("$usr/bin/quill" --help | sed -n 's/^  \([a-z]\+\) .*/\1/p'); do
        check "quill(1) documents \"$command\"" 'grep -Eq "^ +$command( |$)" "$tmp/quill.txt"'
    done
elif command -v groff >/dev/null; then
    check "groff renders quill(1)" 'gzip -dc "$usr/share/man/man1/quill.1.gz" | groff -man -Tutf8 -ww >/dev/null'
else
    skip "neither man nor groff installed"
fi

# Started as the menu starts it, without a folder: the collection installed beside it opens.
QT_QPA_PLATFORM=offscreen QUILLMARK_NO_DIALOGS=1 QUILLMARK_STARTUP_PROBE=exit XDG_CONFIG_HOME=$tmp/config \
    XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run timeout 60 "$usr/bin/quillmark" >"$tmp/run.out" 2>&1
rc=$?
check "installed reader opens the installed collection (exit $rc)" '[ $rc -eq 0 ] && grep -q "quillmark: painted" "$tmp/run.out"'

rm -rf "$tmp"
echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
