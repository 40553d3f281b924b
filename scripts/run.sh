#!/bin/sh
# Sets up, builds and runs the saver: zarn4olv with the arguments given.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh default >&2
exec ./build/zarn4olv "$@"
