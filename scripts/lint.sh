#!/usr/bin/env bash
# Formatting and static checks of our own sources and scripts. A file that differs from .clang-format,
# any finding of .clang-tidy, a script that does not parse or any shellcheck finding fails.
# Usage: lint.sh [BUILD_DIR] (a configured and built build: compile_commands.json and ninja's deps)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cd "$root"

echo "== scripts"
mapfile -t scripts < <(git ls-files '*.sh' 2>/dev/null || find scripts tests bench collection -name '*.sh')
for s in "${scripts[@]}"; do
    bash -n "$s"
done
shellcheck -x -S warning "${scripts[@]}"

mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tools tests bench fuzz -name '*.cpp' -o -name '*.h')
echo "== clang-format"
clang-format --dry-run --Werror "${files[@]}"

echo "== clang-tidy"
# Our sources only, not the generated moc files of the build folder. A file unchanged since a clean
# check (with its headers, flags and the configuration) is not checked again.
if ! python3 "$root/scripts/tidy_cached.py" "$build" "$root" "^$root/(src|tools/quill)/" "$build/clang-tidy.log"; then
    sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E -A3 '(warning|error): ' >&2
    echo "clang-tidy found problems (all of them in $build/clang-tidy.log)" >&2
    exit 1
fi
echo "clean"
