#!/bin/sh
# Sets up, builds and runs the saver: zarn4olv with the arguments given.
#
# Where no window can be shown (no display, or a build without the window
# display) the run is headless instead: 20 seconds of virtual time on the
# built-in desktop, keeping a screenshot and every tenth frame in
# out/run-YYYYmmdd-HHMMSS/. The timed end (exit status 124) counts as success.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
# Only the program: the tests, benchmarks and fuzz programs are for scripts/test.sh.
./scripts/build.sh default zarn4olv >&2
saver=./build/zarn4olv

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && ! "$saver" --help | grep -q "every run is headless"; then
    exec "$saver" "$@"
fi

folder="out/run-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$folder"
status=0
"$saver" --headless --run-for=20000 --screenshot="$folder/screenshot.png" --frames="$folder/frames" --every=10 \
    "$@" || status=$?
echo "run.sh: the headless run's screenshot and frames are in $folder" >&2
if [ "$status" -eq 124 ]; then
    exit 0
fi
exit "$status"
