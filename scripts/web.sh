#!/bin/sh
# The program as a web page.
#   ./scripts/web.sh        builds the static site into build-web/site/
#   ./scripts/web.sh serve  builds it and serves it on http://127.0.0.1:8765/
# Debian's emscripten with its prebuilt system libraries; nothing is
# downloaded but Debian packages.
set -eu
cd "$(dirname "$0")/.."

PACKAGES="emscripten cmake ninja-build build-essential zlib1g-dev console-setup-linux librsvg2-bin
hershey-fonts-data python3"
# shellcheck disable=SC2086
./scripts/install_packages.sh $PACKAGES

# emcc's own tools are node programs that need Debian's node modules.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH

# The font generator runs during the build, so it is built for this machine.
mkdir -p build-web/host
if [ ! -x build-web/host/fontgen ] || [ tools/fontgen.cpp -nt build-web/host/fontgen ]; then
    c++ -std=c++20 -O2 -o build-web/host/fontgen tools/fontgen.cpp -lz
fi

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFLETCHWISE_FONTGEN="$PWD/build-web/host/fontgen" >build-web/configure.log 2>&1 ||
    { cat build-web/configure.log; exit 1; }
cmake --build build-web

case "${1:-}" in
"") ;;
serve)
    echo "Serving build-web/site on http://127.0.0.1:8765/ (Ctrl-C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8765
    ;;
*)
    echo "usage: $0 [serve]" >&2
    exit 2
    ;;
esac
