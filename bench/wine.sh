#!/bin/sh
# Runs the benchmarks that need Windows under the build tree's Wine: the shipped build's inflate
# against zlib on the native benchmark's corpus, the engine's extraction of payload archives and the
# copy engine's install of a product-like payload against a plain loop of file calls.
# usage: bench/wine.sh [BUILD folder, default build] [CORPUS, default made here]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cmake --build "$build" --target extract_bench install_bench inflate_bench_win32 >/dev/null
work=$(mktemp -d /tmp/orlix-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
winpath() { echo "Z:$(echo "$1" | sed 's|/|\\|g')"; }
corpus=${2:-$work/corpus.bin}
[ -f "$corpus" ] || /usr/bin/python3 "$here/make_corpus.py" "$corpus"
"$build/winerun.sh" "$build/bench/inflate_bench_win32.exe" "$(winpath "$(readlink -f "$corpus")")"
echo
/usr/bin/python3 "$here/make_payload.py" "$work/payload"
mkdir "$work/out"
"$build/winerun.sh" "$build/bench/extract_bench.exe" "$(winpath "$work/out")" \
  "$(winpath "$work/payload/spread.zip")" "$(winpath "$work/payload/flat.zip")"
echo
/usr/bin/python3 "$here/install_payload.py" "$work/product"
mkdir "$work/install"
"$build/winerun.sh" "$build/bench/install_bench.exe" "$(winpath "$work/install")" "$(winpath "$work/product")"
