#!/usr/bin/env bash
# core is free of Qt; platform and ui never reach past their own layer downward-only order. Inside
# core the folders stand in the order below, each including only from itself and the folders before
# it, so that no two parts of core need each other.
# Usage: check_layers.sh [ignored...]; QM_LAYERS_ROOT names another source tree to check.
root=${QM_LAYERS_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
fail=0
if grep -rnE '#\s*include\s*[<"]Q' "$root/src/core"; then
    echo "core includes a Qt header"; fail=1
fi
if grep -rnE '#\s*include\s*"(platform|ui)/' "$root/src/core"; then
    echo "core includes a higher layer"; fail=1
fi
if grep -rnE '#\s*include\s*"ui/' "$root/src/platform"; then
    echo "platform includes ui"; fail=1
fi

# Lowest first. A new folder of core gets its place here.
core_order=(text html common archive layout settings startup collection commands contents print tree viewer
    annotations search export text_window favorites titul)
declare -A rank
for i in "${!core_order[@]}"; do
    rank[${core_order[$i]}]=$i
done
for dir in "$root"/src/core/*/; do
    folder=$(basename "$dir")
    if [ -z "${rank[$folder]+set}" ]; then
        echo "core/$folder has no place in the folder order of core"; fail=1
        continue
    fi
    while IFS=: read -r file line used; do
        if [ -z "${rank[$used]+set}" ]; then
            echo "$file:$line: includes core/$used, which has no place in the folder order of core"; fail=1
        elif [ "${rank[$used]}" -gt "${rank[$folder]}" ]; then
            echo "$file:$line: core/$folder includes core/$used, which stands above it"; fail=1
        fi
    done < <(grep -rnoE '^\s*#\s*include\s*"core/[A-Za-z0-9_]+/' "$dir" |
        sed -E 's|^([^:]*):([0-9]+):.*"core/([A-Za-z0-9_]+)/$|\1:\2:\3|')
done

if [ $fail -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit $fail
