#!/bin/sh
# Builds the inflate benchmark (Release, -O2), makes its corpus and runs it.
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-/tmp/orlix-bench}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j >/dev/null
"$build/inflate_bench" "$build/corpus.bin"
