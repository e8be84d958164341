#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) on a seed corpus
# made fresh in a temporary folder. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" fuzz
build=${QM_FUZZ_BUILD:-$root/build-fuzz}
tools=${QM_FUZZ_TOOLS_BUILD:-$root/build-fuzz-tools}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DQM_BUILD_GUI=OFF -DQM_BUILD_TESTS=OFF \
    -DQM_BUILD_BENCH=OFF -DQM_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j2
# quill without fuzzer instrumentation, to make the seeds.
cmake -S "$root" -B "$tools" -G Ninja -DQM_BUILD_GUI=OFF -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$tools" -j2 --target quill

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seeds() { # seeds TARGET DIR: fills DIR with starting inputs for TARGET
    case "$1" in
    fuzz_archive)
        mkdir -p "$work/tree/HtmlStart/About" "$work/tree/Работы/Пустая"
        printf 'list\r\n' >"$work/tree/rr.txt"
        seq 1 400 >"$work/tree/HtmlStart/About/index.htm"
        printf 'x' >"$work/tree/Работы/a.txt"
        "$tools/bin/quill" pack "$work/tree" "$2/tree.dat"
        mkdir -p "$work/one" && printf 'abc' >"$work/one/A"
        "$tools/bin/quill" pack "$work/one" "$2/one.dat"
        # The same archives with the directory stored as is, so that mutations reach its fields.
        for f in "$2"/*.dat; do
            python3 - "$f" "${f%.dat}-stored.dat" <<'PY'
import struct, sys, zlib
b = open(sys.argv[1], "rb").read()
p = struct.unpack_from("<I", b, 4)[0] ^ 0x2B9D4F17
d = zlib.decompress(b[8:8 + p])
open(sys.argv[2], "wb").write(struct.pack("<II", 0x51A7E3C5, len(d) ^ 0x2B9D4F17) + d + b[8 + p:])
PY
        done
        ;;
    fuzz_annotations)
        python3 - "$2" <<'PY'
import struct, sys
d = sys.argv[1]
page = "<html><body><p>Первый абзац &laquo;мира&raquo;.</p><p>Второй <b>абзац</b>.</p></body></html>"
anchors = struct.pack("<iii", 15, 1, 38) + struct.pack("<iii", 80, 2, 38)
open(d + "/page", "wb").write(bytes([2]) + anchors + page.encode("cp1251"))
comments = "3\r\n%%%%%\r\n0\r\n%%%%%\r\n1\r\nтекст\r\n%%%%%%\r\n%%%%%\r\n2\r\n"
open(d + "/comments", "wb").write(comments.encode("cp1251"))
PY
        ;;
    fuzz_displayed_text)
        # The first byte chooses the options; the rest is a page.
        printf '\x00<html><head><title>T &amp; t</title><style>p{}</style></head><body><p>a <b>b</b>  c<br>d</p>' >"$2/p1"
        printf '\x45<table><caption>x</caption><tr><td rowspan=2>a<td colspan=2>b</tr><tr><td>c</table>e' >"$2/p2"
        printf '\x0c<ul><li>a<li>b</ul>c<div>d</div>e<pre>\r\n f\tg\n</pre><nobr>h i</nobr>&#1071;&foo;' >"$2/p3"
        printf '\x02<link type="text/css" href="s.css"><td>x<img src=a title=t>y<!-- z -->w' >"$2/p4"
        ;;
    esac
}

status=0
for target in "$build"/fuzz/*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$work/corpus-$name"
    mkdir -p "$corpus"
    seeds "$name" "$corpus"
    echo "== $name for ${seconds}s"
    mkdir -p "$build/artifacts"
    "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" || status=1
done
[ $status = 0 ] || echo "findings are in $build/artifacts" >&2
exit $status
