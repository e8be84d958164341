#!/bin/bash
# shellcheck disable=SC2317  # the helpers are called by the conditions that check runs
# quill search --forms and --rank over the sample collection: every form of a word, in the texts,
# in a section's contents and in a phrase; the exact search unchanged without them.
set -u
quill=$1
program=$2/bin
failed=0
check() { # description, condition...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}
refs() { "$quill" search "$@" | cut -f1; }
holds() { # list, line
    grep -qx -- "$2" <<<"$1"
}

# No text says «реформами»; hist01 and hist02 say «реформа», «реформы», «реформ».
forms=$(refs --forms "$program" "реформами")
check "--forms finds hist01 by other forms" holds "$forms" hist01.htm
check "--forms finds hist02 by other forms" holds "$forms" hist02.htm
check "the exact whole-word search finds only the letters typed" test -z "$(refs --whole-word "$program" "реформами")"
check "case does not count" test "$(refs --forms "$program" "РЕФОРМАМИ")" = "$forms"
# bio01 says «возбуждённое», «возбуждённых»; «возбуждённым» stands nowhere.
check "the exact whole-word search finds no «возбуждённым»" test -z "$(refs --whole-word "$program" "возбуждённым")"
check "--forms finds bio01 by «возбуждённым»" test "$(refs --forms "$program" "возбуждённым")" = bio01.htm
check "«ё» is «е»: and by «возбужденным»" test "$(refs --forms "$program" "возбужденным")" = bio01.htm

# Every text the exact whole-word search lists is among the forms search's.
exact=$(refs --whole-word "$program" "реформы")
check "the exact whole-word search lists texts" test -n "$exact"
check "the forms search lists all of them" test -z "$(comm -23 <(sort <<<"$exact") <(refs --forms "$program" "реформы" | sort))"

# A word's forms never reach another word: «реформатор» stands only in hist01, next to «реформы».
check "«реформатор» is no form of «реформа»" test "$(refs --forms "$program" "реформатора")" = "hist01.htm"

# --rank: the texts holding both words first, among them those whose title holds one; lang01 holds
# both and «Заимствованные» in its title, hist01 and hist02 only «Петре», hist01 «Петра» in its title.
plain=$(refs --forms "$program" "петре заимствованные")
ranked=$(refs --forms --rank "$program" "петре заимствованные")
check "--rank lists the same texts" test "$(sort <<<"$plain")" = "$(sort <<<"$ranked")"
line() { grep -nx -- "$2" <<<"$1" | cut -d: -f1; }
check "in the collection's order lang01 comes last" test "$(line "$plain" lang01.htm)" -eq "$(wc -l <<<"$plain")"
check "--rank puts lang01, with both words and one in its title, first" test "$(line "$ranked" lang01.htm)" -eq 1
check "--rank puts hist01, with one word, after the texts with both" \
    test "$(line "$ranked" hist01.htm)" -gt "$(line "$ranked" ogl_hum.htm)"

# The phrase: each word in any of its forms, one after the other.
check "the exact phrase needs the letters typed" test -z "$(refs --phrase "$program" "реформами петра")"
check "--phrase --forms finds «Реформы Петра»" holds "$(refs --phrase --forms "$program" "реформами петра")" hist01.htm
check "--phrase --forms keeps the order of the words" test -z "$(refs --phrase --forms "$program" "петра реформа")"

# A section's contents: the captions' words by their forms.
check "--contents finds no caption by letters not typed there" \
    test -z "$(refs --whole-word --contents 1 "$program" "реформами")"
check "--contents --forms finds the caption by another form" test -n "$(refs --forms --contents 1 "$program" "реформами")"
exit $failed
