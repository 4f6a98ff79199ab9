#!/bin/sh
# Builds the decoder, archive reader, configuration parser and mail reply fuzz targets with clang and runs each for a bounded time.
# usage: fuzz/run.sh [SECONDS per target, default 5] [BUILD folder]
# Fails when a target finds a crash; the reproducer is left in the build folder.
set -e
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-5}
build=${2:-/tmp/orlix-fuzz}
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j >/dev/null
python3 "$here/make_seeds.py" "$build/seeds"
mkdir -p "$build/seeds/hash"
cp "$here/../demo/setup.cfg" "$build/seeds/hash/"
mkdir -p "$build/seeds/smtpreply"
printf '220 mail.orlix.test ESMTP\r\n250-mail.orlix.test\r\n250-AUTH LOGIN CRAM-MD5\r\n250 8BITMIME\r\n334 PDEyMzQ1QG9ybGl4LnRlc3Q+\r\n235 ok\r\n' >"$build/seeds/smtpreply/dialogue"
for target in inflate explode unshrink unreduce zipdirectory zip64extra hash smtpreply; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus" "$build/seeds/$target"
    echo "fuzzing $target for $seconds s"
    (cd "$build" && "./${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/$target-" "$corpus" "$build/seeds/$target" 2>"$build/$target.log") || {
        tail -40 "$build/$target.log"
        echo "fuzz target $target failed"
        exit 1
    }
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" | sed "s/^/  /"
done
echo "all fuzz targets ran clean"
