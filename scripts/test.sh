#!/bin/sh
# Sets up, builds and runs every test: the optimised build, then the build
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The web page and its node build, which the default build's tests compare and drive.
./scripts/web.sh --build-only
for preset in default sanitize; do
    echo "== $preset build" >&2
    ./scripts/build.sh "$preset"
    ctest --preset "$preset"
done
