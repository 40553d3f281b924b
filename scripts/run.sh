#!/bin/sh
# Sets up, builds and runs the saver: zarn4olv with the arguments given, in
# the folder the script was started from (relative paths in the arguments
# mean what they say there).
#
# Where no display can be reached (or the build has no window display) the
# run is headless instead, and the script says so before it starts: 20
# seconds of virtual time on the built-in desktop, keeping a screenshot and
# every tenth frame in out/run-YYYYmmdd-HHMMSS/ of the project, named by its
# full path. The timed end (exit status 124) counts as success.
set -eu
start=$(pwd)
project=$(cd "$(dirname "$0")/.." && pwd)
cd "$project"
./scripts/setup.sh
# Only the program: the tests, benchmarks and fuzz programs are for scripts/test.sh.
./scripts/build.sh default zarn4olv >&2
saver="$project/build/zarn4olv"
cd "$start"

check=$("$saver" --check-display) && exec "$saver" "$@"

reason=$(echo "$check" | sed -n 's/^No display can be reached here (\(.*\)): a run needs --headless\.$/\1/p')
folder="$project/out/run-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$folder"
echo "run.sh: no display can be reached (${reason:-unknown why}), so this run is headless:" \
    "20 s of virtual time, its screenshot and every tenth frame in $folder" >&2
status=0
"$saver" --headless --run-for=20000 --screenshot="$folder/screenshot.png" --frames="$folder/frames" --every=10 \
    "$@" || status=$?
echo "run.sh: the headless run's screenshot and frames are in $folder" >&2
if [ "$status" -eq 124 ]; then
    exit 0
fi
exit "$status"
