#!/bin/sh
# Builds the Debian package zarn4olv_VERSION-1_ARCH.deb with CPack: an
# optimised build of its own (in build-package/, or $BUILD_DIR) without the
# tests and benchmarks, installed under /usr with the executable stripped,
# its dependencies found by dpkg-shlibdeps from the libraries it links (and
# libsystemd0, which the idle watcher loads at run time, named by hand). The
# package lands in OUTDIR (default out/package); the script prints its path.
#
#   ./scripts/package.sh [OUTDIR]
#   sudo apt install ./out/package/zarn4olv_*.deb
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
out="${1:-out/package}"
build="${BUILD_DIR:-build-package}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUIN_TESTS=OFF -DVELQUIN_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/zarn4olv_*.deb
