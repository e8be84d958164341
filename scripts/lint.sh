#!/usr/bin/env bash
# Formatting and static checks of our own sources. A file that differs from .clang-format, or any
# finding of .clang-tidy, fails. Usage: lint.sh [BUILD_DIR] (a configured build: compile_commands.json)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cd "$root"

files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tools tests bench fuzz -name '*.cpp' -o -name '*.h')
echo "== clang-format"
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files

echo "== clang-tidy"
# Our sources only: not the generated moc files of the build folder.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option \
    "^$root/(src|tools/quill)/" >"$build/clang-tidy.log" 2>&1 || true
if grep -qE '(warning|error): ' "$build/clang-tidy.log"; then
    sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E -A3 '(warning|error): ' >&2
    echo "clang-tidy found problems (all of them in $build/clang-tidy.log)" >&2
    exit 1
fi
echo "clean"
