#!/bin/bash
# quill print: the reader's pages of a sample text in a PDF, its options and its refusals.
set -u
quill=$1
program=$2/bin
command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null || { echo "poppler-utils missing"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
failed=0
check() { # description, condition...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}
pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }

"$quill" print "$program" bio01.htm "$out/plain.pdf"
check "a PDF is written" test -s "$out/plain.pdf"
check "the text and its title are on the pages" grep -q "Фотосинтез" <(pdftotext "$out/plain.pdf" -)
check "no page header without --page-numbers" bash -c "! pdftotext '$out/plain.pdf' - | grep -q 'Страница 1'"

"$quill" print "$program" bio01.htm "$out/numbered.pdf" --page-numbers
check "the page header with --page-numbers" grep -q "Страница 1" <(pdftotext "$out/numbered.pdf" -)

"$quill" print "$program" bio01.htm "$out/land.pdf" --landscape
check "landscape paper" grep -q "842 x 595" <(pdfinfo "$out/land.pdf")

"$quill" print "$program" bio01.htm "$out/big.pdf" --zoom 2
check "a larger print zoom takes more pages" test "$(pages "$out/big.pdf")" -gt "$(pages "$out/plain.pdf")"

"$quill" print "$program" bio01.htm "$out/two.pdf" --zoom 2 --from 2 --to 3
check "a range prints its pages" test "$(pages "$out/two.pdf")" -eq 2

refuse() { # description, arguments...
    local what=$1
    shift
    "$quill" print "$@" 2>"$out/err"
    local rc=$?
    check "$what: exit 1 ($rc)" test $rc -eq 1
    check "$what: a message" test -s "$out/err"
}
refuse "a missing text" "$program" no_such_paper.htm "$out/x.pdf"
refuse "a range past the end" "$program" bio01.htm "$out/x.pdf" --from 50 --to 60
refuse "a range that ends before it starts" "$program" bio01.htm "$out/x.pdf" --from 3 --to 2
refuse "a zoom out of bounds" "$program" bio01.htm "$out/x.pdf" --zoom 9
check "nothing written after a refusal" test ! -e "$out/x.pdf"
exit $failed
