#!/bin/sh
# Installs everything the build, the program and the tests need (Debian 12).
set -eu

# zlib1g-dev: the font generator reads gzipped console fonts; man-db: the
# install test checks the man page with man; dpkg-dev: cpack finds the
# package's dependencies with its dpkg-shlibdeps; lintian: the package test
# runs Debian's package checker. The window tests run the real window on Xvfb
# under openbox, drive it with xdotool and wmctrl, take its picture with
# ImageMagick's import, put text on its clipboard with xclip and give it a
# German keyboard with setxkbmap; libx11-dev: they ask the window "are you
# there" as a window manager does. emscripten and chromium: the web page is
# built with Debian's emscripten and tested in Debian's chromium;
# librsvg2-bin draws its icons from the project's own. libcups2-dev: printing
# to the system print queue; cups-daemon, cups-client, cups-filters (with its
# core drivers) and poppler-utils: the print-queue tests run a private CUPS
# server that turns jobs into PDF, and read the PDF back. Installing the
# daemon starts no server where there is no service manager; the tests start
# their own. strace: the crash-safety tests see the folder synced after a
# rename, other tests inject faults into the print queue's system calls and
# watch the launcher sync its files; util-linux's flock holds a file's lock
# for them. nlohmann-json3-dev: the library's JSON export (header-only, so
# the web build takes the same header).
PACKAGES="build-essential cmake ninja-build pkg-config git
libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
hershey-fonts-data console-setup-linux gzip desktop-file-utils dpkg-dev man-db
lintian clang libclang-rt-14-dev python3
xvfb x11-xkb-utils openbox xdotool wmctrl imagemagick xclip libx11-dev emscripten chromium librsvg2-bin
libcups2-dev cups-daemon cups-client cups-filters cups-filters-core-drivers poppler-utils
strace util-linux nlohmann-json3-dev"
# Node.js and npm drive the web tests; a machine that has them from
# elsewhere keeps its own.
command -v node >/dev/null 2>&1 || PACKAGES="$PACKAGES nodejs"
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"

# shellcheck disable=SC2086
"$(dirname "$0")/install_packages.sh" $PACKAGES

# The web tests' puppeteer-core, as package-lock.json pins it; it downloads
# no browser of its own.
cd "$(dirname "$0")/.."
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
    [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
    npm ci --prefix tests/web --no-audit --no-fund
fi
