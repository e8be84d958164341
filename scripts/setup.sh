#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks. Usage: setup.sh [run|test|fuzz|eval] (default test)
#   run   what building and running the reader needs
#   test  that, and what the tests, the checks and the benchmarks need
#   fuzz  that, and the fuzzing compiler
#   eval  that, and what the word-form search's evaluation needs (a Russian dictionary, Russian pages)
set -euo pipefail
profile=${1:-test}
packages=(
    build-essential cmake ninja-build pkg-config git python3 ccache
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6 libgl-dev qt6-translations-l10n
    zlib1g-dev libstemmer-dev
    xvfb xauth imagemagick xdotool
    dpkg-dev desktop-file-utils man-db
    poppler-utils cups cups-client cups-bsd printer-driver-cups-pdf
    fonts-dejavu-core fonts-liberation
    libreoffice-writer-nogui python3-uno
)
case "$profile" in
run) ;;
test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy shellcheck poppler-utils) ;;
fuzz) packages+=(clang libclang-rt-dev) ;;
eval) packages+=(hunspell hunspell-ru libreoffice-help-ru) ;;
*) echo "usage: setup.sh [run|test|fuzz|eval]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
