#!/bin/sh
# Builds the Release configuration and runs every benchmark in it; then the
# in-process benchmarks built by emscripten and run under node (not those
# that start the real program) and the web page's in headless chromium; last
# prints the native and node results side by side, with each benchmark's
# ratio to its floor. Arguments go to the native and node benchmarks (the
# node ones take --benchmark_filter= and --benchmark_min_time= only).
set -eu
cd "$(dirname "$0")/.."
dir=${FLETCHWISE_BENCH_DIR:-build-release}
web=${FLETCHWISE_WEB_BENCH_DIR:-build-web-bench}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLETCHWISE_TESTS=OFF -DFLETCHWISE_BENCH=ON
cmake --build "$dir"
echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
rm -rf "$dir/results"
mkdir -p "$dir/results"
for bench in "$dir"/bench/bench_*; do
    [ -x "$bench" ] || continue
    name=$(basename "$bench")
    echo "== $name"
    "$bench" --benchmark_out="$PWD/$dir/results/$name.json" --benchmark_out_format=json "$@"
done

# The web page first: it installs emscripten where it is missing.
./scripts/web.sh
# emcc's own tools are node programs that need Debian's node modules; the
# font generator runs during the build, so it is built for this machine.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH
mkdir -p "$web/host"
if [ ! -x "$web/host/fontgen" ] || [ tools/fontgen.cpp -nt "$web/host/fontgen" ]; then
    c++ -std=c++20 -O2 -o "$web/host/fontgen" tools/fontgen.cpp -lz
fi
emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLETCHWISE_WEB_BENCH=ON \
    -DFLETCHWISE_FONTGEN="$PWD/$web/host/fontgen" >"$web/configure.log" 2>&1 ||
    { cat "$web/configure.log"; exit 1; }
cmake --build "$web" --target bench_bow bench_dozen bench_flight bench_fli bench_graphics bench_library bench_screens bench_solver
echo "node: $(node --version)"
rm -rf "$web/results"
mkdir -p "$web/results"
for bench in "$web"/bench/bench_*.js; do
    name=$(basename "$bench" .js)
    echo "== $name (node)"
    # The loader reads its .wasm from the file, which node's fetch cannot.
    node --no-experimental-fetch "$bench" --benchmark_out="$PWD/$web/results/$name.json" "$@"
done

# The web page in headless chromium: site size, load and key times.
echo "== bench_web"
node bench/web/bench_web.js

echo "== native and web (node)"
python3 scripts/bench_table.py "$dir/results" "$web/results"
