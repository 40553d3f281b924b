#!/bin/sh
# Configures and builds one preset (default: "default"): everything, or only
# the targets named after the preset.
set -eu
cd "$(dirname "$0")/.."
preset="${1:-default}"
[ "$#" -gt 0 ] && shift
cmake --preset "$preset" >/dev/null
if [ "$#" -gt 0 ]; then
    for target in "$@"; do set -- "$@" --target "$target"; shift; done
fi
cmake --build --preset "$preset" -j "$(nproc)" "$@"
