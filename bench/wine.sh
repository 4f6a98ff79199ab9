#!/bin/sh
# Runs the benchmarks that need Windows under the build tree's Wine: makes the payload archives
# and times the engine's extraction against a plain loop of file calls.
# usage: bench/wine.sh [BUILD folder, default build]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cmake --build "$build" --target extract_bench >/dev/null
work=$(mktemp -d /tmp/orlix-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_payload.py" "$work/payload"
mkdir "$work/out"
winpath() { echo "Z:$(echo "$1" | sed 's|/|\\|g')"; }
"$build/winerun.sh" "$build/bench/extract_bench.exe" "$(winpath "$work/out")" \
  "$(winpath "$work/payload/spread.zip")" "$(winpath "$work/payload/flat.zip")"
