#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, runs the native fuzzers for a few seconds each and
# the Windows tests under a fresh Wine prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"

bash "$root/tools/bootstrap.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)"

# A fresh prefix for every run; the server and display end with the run.
[ -x "$build/winestop.sh" ] && "$build/winestop.sh"
rm -rf "$build/wine" "$build/screenshots"
trap '"$build/winestop.sh"' EXIT

status=0
bash "$root/fuzz/run.sh" "${FUZZ_SECONDS:-5}" "$build/fuzz" || status=$?
# The test runner's summary closes the output.
(cd "$build" && ctest --output-on-failure --no-tests=error -j2) || status=$?
exit "$status"
