#!/bin/sh
# Builds and runs every test: once in the normal build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer; builds the Release
# configuration with warnings as errors. A build that finds no
# tests fails too. The install tests build the Debian package and run
# lintian on it. The web page is built and its tests run in chromium, and
# the calculations built for the page run under node.
#   ./scripts/test.sh          everything
#   ./scripts/test.sh quick    the checks and the normal build's tests alone
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
case "${1:-}" in
"" | quick) ;;
*)
    echo "usage: $0 [quick]" >&2
    exit 2
    ;;
esac

# Includes go down the layers only, with no circle.
python3 scripts/check_layers.py
# Every C++ file as .clang-format writes it.
./scripts/check_format.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLETCHWISE_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
[ "${1:-}" = quick ] && exit 0

# The Release configuration, as scripts/bench.sh builds it (same folder),
# with warnings as errors: -O3 finds warnings the other builds do not.
# Built only; the tests above ran on the same sources.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLETCHWISE_WERROR=ON \
    -DFLETCHWISE_TESTS=OFF -DFLETCHWISE_BENCH=ON
cmake --build build-release
# The program built without the tests does not read their fault switch.
if grep -q FLETCHWISE_TEST_FAULT build-release/fletchwise; then
    echo "test.sh: build-release/fletchwise reads the tests' fault switch" >&2
    exit 1
fi

# The web page in headless chromium, against the headless build above.
./scripts/web.sh
node --test tests/web/*.test.js
# The calculations as the page builds them, run by node on the held table of
# wild inputs (emcc's own tools need Debian's node modules).
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} cmake --build build-web --target check_calc_table
node --no-experimental-fetch build-web/tests/calc/check_calc_table.js tests/fixtures/calc/wild_cases.txt

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFLETCHWISE_WERROR=ON \
    -DFLETCHWISE_SANITIZE=ON -DFLETCHWISE_BENCH=OFF
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"

# clang with warnings as errors, the fuzz targets among the rest; each fuzz
# target runs over its kept corpus and a bounded number of new inputs.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFLETCHWISE_WERROR=ON -DFLETCHWISE_FUZZ=ON
cmake --build build-fuzz
./scripts/fuzz_runs.sh build-fuzz
