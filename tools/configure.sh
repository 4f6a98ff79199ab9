#!/usr/bin/env bash
# Installs what is missing and configures the build tree given as $1 for this machine's Wine; prints the
# toolchain it chose. The shipped program is 32-bit, but some virtual machines run no 32-bit code at all:
# there Wine's 64-bit loader runs a 64-bit build of the same sources.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$1"
shift

bash "$root/tools/bootstrap.sh" >&2
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  toolchain=mingw32
else
  toolchain=mingw64
  echo "configure: this machine runs no 32-bit code; the tests run a 64-bit build under 64-bit Wine" >&2
fi
# A tree configured for the other toolchain starts afresh.
cache="$build/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q "^CMAKE_TOOLCHAIN_FILE:.*/cmake/$toolchain.cmake$" "$cache"; then
  rm -rf "$cache" "$build/CMakeFiles"
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" -DCMAKE_BUILD_TYPE=Release "$@" >&2
echo "$toolchain"
