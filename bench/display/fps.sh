#!/bin/sh
# What --fps costs: the saver as a daemon's hack on the root window of two
# Xvfb servers at 1920x1080, one run with --fps and one without, in the same
# seconds, with the same polygons (a pinned calendar clock). From 4 s to
# 4 + SECONDS_MEASURED s (default 10) it measures the processor time of each
# saver and its X server and reports their ratio. Goal: with --fps at most
# 1.10 times the time without.
#
#   bench/display/fps.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="${1:-build/zarn4olv}"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
seconds="${SECONDS_MEASURED:-10}"

. bench/display/xvfb.sh
make_work
mkdir -p "$work/plain" "$work/fps" "$work/home"
start_xvfb "$work/plain"
plainServer=$server plainDisplay=$display
pids="$pids $server"
start_xvfb "$work/fps"
fpsServer=$server fpsDisplay=$display
pids="$pids $server"

# The intro that blacks the screen at once, so that the polygons are measured.
for run in plain fps; do printf '[Screen Saver.Velquin]\r\nintroType=-2\r\n' > "$work/$run/control.ini"; done
DISPLAY="$plainDisplay" HOME="$work/home" VELQUIN_SETTINGS_DIR="$work/plain" XDG_RUNTIME_DIR="$work/plain" \
    "$executable" --clock=3900000000 --root 2>"$work/plain.log" &
plain=$!
pids="$pids $plain"
DISPLAY="$fpsDisplay" HOME="$work/home" VELQUIN_SETTINGS_DIR="$work/fps" XDG_RUNTIME_DIR="$work/fps" \
    "$executable" --clock=3900000000 --root --fps 2>"$work/fps.log" &
fps=$!
pids="$pids $fps"

sleep 4
for pid in $plain $fps; do
    kill -0 "$pid" 2>/dev/null || {
        echo "a saver ended early:" >&2
        cat "$work/plain.log" "$work/fps.log" >&2
        exit 1
    }
done
processor_times() { echo "$(cpu_ns "$plain") $(cpu_ns "$plainServer") $(cpu_ns "$fps") $(cpu_ns "$fpsServer")"; }
before=$(processor_times)
sleep "$seconds"
after=$(processor_times)
plainPeak=$(peak_mb "$plain")
fpsPeak=$(peak_mb "$fps")

echo "$before $after" | awk -v seconds="$seconds" -v plainPeak="$plainPeak" -v fpsPeak="$fpsPeak" '{
    share = 1e9 * seconds / 100
    plain = ($5 - $1) / share; plainServer = ($6 - $2) / share
    fps = ($7 - $3) / share; fpsServer = ($8 - $4) / share
    printf "Side by side under Xvfb 1920x1080, zarn4olv --root, processor time over %d s:\n", seconds
    printf "  without --fps  %5.2f %% of one core + X server %5.2f %% = %5.2f %%   peak resident %s MB\n",
        plain, plainServer, plain + plainServer, plainPeak
    printf "  with --fps     %5.2f %% of one core + X server %5.2f %% = %5.2f %%   peak resident %s MB\n",
        fps, fpsServer, fps + fpsServer, fpsPeak
    printf "  with against without: saver %.2f, saver and server %.2f (goal at most 1.10)\n",
        fps / plain, (fps + fpsServer) / (plain + plainServer)
}'
