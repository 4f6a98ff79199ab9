#!/bin/sh
# Runs the install benchmark under the build tree's Wine: makes the payload, then times the copy engine
# against a plain loop of file calls and prints the engine's peak memory.
# usage: bench/install.sh [BUILD folder, default build] [FILES FOLDERS MEGABYTES]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
[ $# -gt 0 ] && shift
cmake --build "$build" --target install_bench >/dev/null
work=$(mktemp -d /tmp/orlix-install-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/install_payload.py" "$work/dist" "$@"
mkdir "$work/out"
winpath() { echo "Z:$(echo "$1" | sed 's|/|\\|g')"; }
"$build/winerun.sh" "$build/bench/install_bench.exe" "$(winpath "$work/out")" "$(winpath "$work/dist")"
