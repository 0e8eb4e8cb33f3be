#!/bin/sh
# Runs each fuzz target of a fuzz build over its kept corpus and then a
# bounded number of new inputs. New finds go to a scratch folder, so the
# kept corpus stays as it is; a failing input is left in
# BUILD_DIR/fuzz-artifacts.
#   scripts/fuzz_runs.sh BUILD_DIR
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:?usage: fuzz_runs.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d /tmp/fletchwise-fuzz-runs-XXXXXX)
trap 'rm -rf "$scratch"' EXIT INT TERM

# target, kept corpus, runs after the corpus (paths made absolute: the
# targets change directory)
run() {
    mkdir -p "$scratch/$1" "$build/fuzz-artifacts"
    echo "fuzz: $1, $3 runs over $2"
    "$build/fuzz/$1" -runs="$3" -max_total_time=300 -seed=1 -rss_limit_mb=4096 \
        -artifact_prefix="$build/fuzz-artifacts/" "$scratch/$1" "$root/$2"
}

run fuzz_fli fuzz/corpus/fli 20000
run fuzz_library fuzz/corpus/library 5000
run fuzz_dozens fuzz/corpus/dozens 20000
run fuzz_settings fuzz/corpus/settings 20000
run fuzz_exchange fuzz/corpus/exchange 20000
run fuzz_program fuzz/corpus/program 200
