#!/bin/sh
# Builds the Release configuration and runs every benchmark in it.
set -eu
cd "$(dirname "$0")/.."
dir=${FLETCHWISE_BENCH_DIR:-build-release}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLETCHWISE_TESTS=OFF -DFLETCHWISE_BENCH=ON
cmake --build "$dir"
echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
for bench in "$dir"/bench/bench_*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" "$@"
done

# The web page in headless chromium: site size, load and key times.
./scripts/web.sh
echo "== bench_web"
node bench/web/bench_web.js
