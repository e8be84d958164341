#!/usr/bin/env bash
# core is free of Qt; platform and ui never reach past their own layer downward-only order.
root=$(cd "$(dirname "$0")/../.." && pwd)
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
if [ $fail -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit $fail
