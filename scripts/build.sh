#!/usr/bin/env bash
# Builds the native tree (portable code, tests, tools) and then the Windows tree.
set -euo pipefail
cd "$(dirname "$0")/.."
B=$(realpath -m "${BUILD:-build}")
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$B/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLC_WERROR=$werror >/dev/null
cmake --build "$B/native"
cmake -S . -B "$B/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
      -DLC_WERROR=$werror -DLC_PACKTOOL="$B/native/lc-pack" >/dev/null
cmake --build "$B/win"
