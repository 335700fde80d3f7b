#!/bin/sh
# Compiles the platform layer's Windows side with MinGW-w64 and runs its
# portable tests under Wine, in a Wine prefix of its own.
# Usage: tools/windows-check.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-windows-check}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCLIP_PLATFORM_ONLY=ON -DCLIP_WERROR="${CLIP_WERROR:-OFF}"
cmake --build "$build" -j "$(nproc)"

prefix=$(mktemp -d "${TMPDIR:-/tmp}/clip-wine-XXXXXX")
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
# Wine prints its own set-up of a new prefix; the tests' output follows.
WINEPREFIX="$prefix" WINEDEBUG=-all /usr/lib/wine/wine64 \
  "$build/tests/platform_tests.exe"
