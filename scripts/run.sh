#!/bin/sh
# Builds the program and starts it in build/, where its data files are.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build
exec ./fletchwise
