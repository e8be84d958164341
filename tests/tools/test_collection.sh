#!/usr/bin/env bash
# Checks of the built sample collection: bin/XX_bin.dat holds every kind of file the reader asks
# for, its text files are Windows-1251 with CR line ends, every text in the contents lists and
# every picture a text shows is in the archive, and every note range lies inside its text.
#
#   bash test_collection.sh QUILL BUILD_DIR
set -u
export LC_ALL=C # the archive's text is Windows-1251: work on bytes

quill=${1:?usage: test_collection.sh QUILL BUILD_DIR}
build=${2:?usage: test_collection.sh QUILL BUILD_DIR}
archive=$build/bin/XX_bin.dat
code=XX

passed=0
failed=0
ok() { passed=$((passed + 1)); }
bad() {
    failed=$((failed + 1))
    echo "FAIL: $*"
}
expect() { # expect DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then ok; else bad "$what"; fi
}
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Member bytes by the reader's own lookup (folding, "\" or "/"); names given in UTF-8.
member() { "$quill" cat "$archive" "$1" 2>/dev/null; }
has_member() { "$quill" cat "$archive" "$1" >/dev/null 2>&1; }
# Windows-1251 bytes to UTF-8, lines split at CR with LF dropped, as the reader splits them.
lines_of() { iconv -f CP1251 -t UTF-8 | tr -d '\n' | tr '\r' '\n'; }
# The text a viewer shows: no head, no tags, entities as one character, blank runs as one.
shown_text() {
    tr '\r\n\t' '   ' | sed -e 's/<[Hh][Ee][Aa][Dd]>.*<\/[Hh][Ee][Aa][Dd]>//' -e 's/<[^>]*>/ /g' \
        -e 's/&[A-Za-z]*;/x/g' -e 's/&#[0-9]*;/x/g' | tr -s ' ' | sed -e 's/^ //' -e 's/ $//'
}

# --- the archive and its listing ---------------------------------------------------------------
if [ ! -s "$archive" ]; then
    bad "no archive at $archive (build the 'collection' target)"
    finish
fi
if ! "$quill" ls "$archive" >"$tmp/ls" 2>"$tmp/ls.err"; then
    bad "quill ls fails: $(cat "$tmp/ls.err")"
    finish
fi
cut -f1 "$tmp/ls" >"$tmp/names"

count_of() { grep -Eic "$1" "$tmp/names"; }
at_least() { # at_least N ERE DESCRIPTION
    local n
    n=$(count_of "$2")
    if [ "$n" -ge "$1" ]; then ok; else bad "$3: $n member(s) match $2, want at least $1"; fi
}
at_least 1 '^rr\.txt$' "collection list"
at_least 1 '^struct\.txt$' "layout description"
at_least 1 '^mainicon\.ico$' "program icon"
at_least 10 '^glyphs\\[^\\]+\.bmp$' "button glyphs"
for cursor in decor.ani marker.ani comment.ani clear.ani accept_win.bmp decline_win.bmp; do
    at_least 1 "^cursors\\\\${cursor//./\\.}\$" "comment window file Cursors\\$cursor"
done

# --- collection list and layout: Windows-1251, CR line ends ------------------------------------
for name in rr.txt struct.txt; do
    member "$name" >"$tmp/$name"
    if iconv -f UTF-8 -t UTF-8 "$tmp/$name" >/dev/null 2>&1; then
        bad "$name is valid UTF-8, not Windows-1251 text"
    else ok; fi
    if iconv -f CP1251 -t UTF-8 "$tmp/$name" >"$tmp/$name.utf8" 2>/dev/null &&
        iconv -f UTF-8 -t CP1251 "$tmp/$name.utf8" | cmp -s - "$tmp/$name"; then
        ok
    else bad "$name does not convert from Windows-1251 and back unchanged"; fi
    expect "$name has CR line ends" grep -q $'\r' "$tmp/$name"
done
expect "rr.txt names its collections in Russian" grep -q 'Студенческие работы' "$tmp/rr.txt.utf8"

lines_of <"$tmp/rr.txt" >"$tmp/rr.lines"
total=$(wc -l <"$tmp/rr.lines")
[ -n "$(tail -c1 "$tmp/rr.lines")" ] && total=$((total + 1))
# Every line but the last two; column 3 is the code, column 2 the folder, column 4 ends with a TAB.
head -n $((total - 2)) "$tmp/rr.lines" | awk -F'\t' -v code="$code" '$3 == code && NF >= 5 { folder = $2 } END { print folder }' >"$tmp/folder"
folder=$(cat "$tmp/folder")
if [ -n "$folder" ]; then ok; else
    bad "rr.txt has no collection line for $code with a TAB after its title (outside the last two lines)"
    finish
fi
others=$(head -n $((total - 2)) "$tmp/rr.lines" | awk -F'\t' -v code="$code" 'NF >= 4 && $3 != code' | wc -l)
if [ "$others" -ge 1 ]; then ok; else bad "rr.txt lists no collection besides $code"; fi

collection_member_count() { # ERE under the collection folder
    grep -Eic "^${folder}\\\\$1" "$tmp/names"
}
n_texts=$(grep -Ei "^${folder}\\\\[^\\]+\.html?$" "$tmp/names" | grep -Eivc 'ogl_|_ogl')
if [ "$n_texts" -ge 24 ]; then ok; else bad "only $n_texts texts in $folder, want at least 24"; fi
for kind in 'ogl_[^\\]*\.htm' '[^\\]+\.lst' '.*\.gif' '.*\.jpg' '.*\.bmp' '[^\\]+\.css' 'comment\.gif'; do
    if [ "$(collection_member_count "$kind\$")" -ge 1 ]; then ok; else bad "no member $folder\\$kind"; fi
done

# --- glyphs and pictures named by the layout ---------------------------------------------------
grep -Eio '(gfnglyph|wfnglyph)=[^;]*' "$tmp/struct.txt" | cut -d= -f2- | tr -d '\r' >"$tmp/glyphs"
grep -Eio '[A-Za-z0-9_\\]+\.bmp' "$tmp/struct.txt" >>"$tmp/glyphs" # fnimgs lists
sort -u "$tmp/glyphs" | while IFS= read -r glyph; do
    [ -n "$glyph" ] || continue
    has_member "$glyph" || echo "$glyph"
done >"$tmp/missing_glyphs"
if [ ! -s "$tmp/missing_glyphs" ]; then ok; else bad "layout names missing pictures: $(tr '\n' ' ' <"$tmp/missing_glyphs")"; fi

# --- contents lists ----------------------------------------------------------------------------
grep -Eio 'fnlist=[^;]*' "$tmp/struct.txt" | cut -d= -f2- | tr -d '\r ' | sort -u >"$tmp/lists"
n_lists=$(wc -l <"$tmp/lists")
if [ "$n_lists" -ge 3 ]; then ok; else bad "layout names $n_lists contents lists, want at least 3"; fi
: >"$tmp/listed"
while IFS= read -r list; do
    if ! member "$folder\\$list" >"$tmp/list.bin"; then
        bad "contents list $folder\\$list is missing"
        continue
    fi
    lines_of <"$tmp/list.bin" | grep ';' >"$tmp/list.lines"
    if [ -s "$tmp/list.lines" ]; then ok; else bad "contents list $list has no entries"; fi
    while IFS= read -r entry; do
        path=${entry%%;*}
        path=${path#"${path%%[![:space:]]*}"} # leading TABs and blanks
        echo "${path%%=*}"
    done <"$tmp/list.lines" >>"$tmp/listed"
done <"$tmp/lists"
sort -u "$tmp/listed" | while IFS= read -r file; do
    has_member "$file" || echo "$file"
done >"$tmp/missing_texts"
if [ ! -s "$tmp/missing_texts" ]; then ok; else bad "contents name missing texts: $(tr '\n' ' ' <"$tmp/missing_texts")"; fi
cat "$tmp/lists" | while IFS= read -r list; do member "$folder\\$list" | lines_of; done >"$tmp/all.lines"
expect "some contents entry is nested two levels deep" grep -q $'^\t\t[^\t]' "$tmp/all.lines"
expect "some contents entry carries a scroll position" grep -Eq '^[[:space:]]*[^;=]+=[0-9]+;' "$tmp/all.lines"
expect "some caption holds a second ';'" grep -q ';.*;' "$tmp/all.lines"
# Every text of the collection is reachable from the contents.
tr 'a-z' 'A-Z' <"$tmp/listed" | tr '/' '\\' | sort -u >"$tmp/listed.up"
grep -Ei "^${folder}\\\\[^\\]+\.html?$" "$tmp/names" | tr 'a-z' 'A-Z' | sort -u | comm -23 - "$tmp/listed.up" >"$tmp/unlisted"
if [ ! -s "$tmp/unlisted" ]; then ok; else bad "texts missing from the contents: $(tr '\n' ' ' <"$tmp/unlisted")"; fi

# --- texts: charset, title, pictures and style sheets ------------------------------------------
grep -Ei "^${folder}\\\\[^\\]+\.html?$" "$tmp/names" >"$tmp/texts"
with_pictures=0
failed_before=$failed
while IFS= read -r text; do
    member "$text" >"$tmp/text.bin"
    grep -qi 'content="text/html; charset=windows-1251"' "$tmp/text.bin" || bad "$text does not declare windows-1251"
    grep -qi '<title>[^<][^<]*</title>' "$tmp/text.bin" || bad "$text has no title"
    iconv -f CP1251 -t UTF-8 "$tmp/text.bin" | tr '\r\n' '  ' | grep -Eio '(src|href)="[^"#:]+"' | cut -d'"' -f2 >"$tmp/refs"
    pictures=0
    while IFS= read -r ref; do
        has_member "$folder\\${ref//\//\\}" || bad "$text refers to missing $ref"
        case "$ref" in *.gif | *.jpg | *.bmp | *.GIF | *.JPG | *.BMP) pictures=$((pictures + 1)) ;; esac
    done <"$tmp/refs"
    [ "$pictures" -gt 0 ] && with_pictures=$((with_pictures + 1))
done <"$tmp/texts"
if [ "$failed" -eq "$failed_before" ]; then ok; fi
if [ "$with_pictures" -ge 6 ]; then ok; else bad "$with_pictures texts show pictures, want at least 6"; fi

# --- link files of notes -----------------------------------------------------------------------
links=0
tolerance=0
grep -Ei "^${folder}\\\\[^\\]+\.txt$" "$tmp/names" >"$tmp/notes"
while IFS= read -r notes; do
    text=
    for ext in htm html; do
        grep -qixF "${notes%.*}.$ext" "$tmp/names" && text=${notes%.*}.$ext
    done
    [ -n "$text" ] || continue
    links=$((links + 1))
    length=$(member "$text" | shown_text | tr -d '\n' | wc -c)
    member "$notes" | lines_of >"$tmp/notes.lines"
    grep -vq ';' "$tmp/notes.lines" && tolerance=$((tolerance + 1))
    while IFS=';' read -r start end rest; do
        [ -n "$rest" ] || [ -n "$end" ] || continue # no ";" on the line
        if ! [[ $start =~ ^[0-9]+$ && $end =~ ^[0-9]+$ ]]; then
            tolerance=$((tolerance + 1))
            continue
        fi
        if [ "$start" -le "$end" ] && [ "$end" -lt "$length" ]; then ok; else
            bad "$notes: range $start..$end is not inside the $length characters of $text"
        fi
    done <"$tmp/notes.lines"
done <"$tmp/notes"
if [ "$links" -ge 5 ]; then ok; else bad "$links texts have link files of notes, want at least 5"; fi
if [ "$tolerance" -ge 2 ]; then ok; else bad "no note line without ';' or with a position that is not a number"; fi

# --- files binary readers take apart -----------------------------------------------------------
magic() { member "$1" | head -c "$2" | od -An -tx1 | tr -d ' \n'; }
expect "MAINICON.ico is an icon" [ "$(magic MAINICON.ico 4)" = 00000100 ]
for cursor in decor marker comment clear; do
    head12=$(member "Cursors\\$cursor.ani" | head -c 12 | tr -c 'A-Z' '.')
    expect "Cursors\\$cursor.ani is a RIFF ACON file" [ "${head12:0:4}${head12:8:4}" = RIFFACON ]
done
expect "comment picture is a GIF" [ "$(member "$folder\\comment.gif" | head -c 3)" = GIF ]

# --- files beside the program ------------------------------------------------------------------
about=$build/bin/htmlstart/About
expect "about page on the disk" [ -s "$about/index.htm" ]
expect "splash picture is a JPEG" [ "$(head -c 2 "$about/about.jpg" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = ffd8 ]

finish
