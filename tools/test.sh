#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, checks the shipped files, runs the native fuzzers for
# a few seconds each and the Windows tests under a fresh Wine prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"

toolchain=$(bash "$root/tools/configure.sh" "$build")
cmake --build "$build" -j"$(nproc)"
# Where the tests run a 64-bit build, the 32-bit program that ships is built beside it.
shipped="$build"
if [ "$toolchain" != mingw32 ]; then
  shipped="$build/ship"
  cmake -S "$root" -B "$shipped" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DORLIX_TESTS=OFF >/dev/null
  cmake --build "$shipped" -j"$(nproc)"
fi
bash "$root/tools/checkdist.sh" "$shipped/dist"

# A fresh prefix for every run; the server and display end with the run.
[ -x "$build/winestop.sh" ] && "$build/winestop.sh"
rm -rf "$build/wine" "$build/screenshots"
trap '"$build/winestop.sh"' EXIT

status=0
bash "$root/fuzz/run.sh" "${FUZZ_SECONDS:-5}" "$build/fuzz" || status=$?
# The test runner's summary closes the output.
(cd "$build" && ctest --output-on-failure --no-tests=error -j2) || status=$?
exit "$status"
