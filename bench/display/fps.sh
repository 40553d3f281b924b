#!/bin/sh
# What --fps costs: the saver as a daemon's hack on the root window of two
# Xvfb servers at 1920x1080, one run with --fps and one without, in the same
# seconds, with the same polygons (a pinned calendar clock). From 4 s to
# 4 + SECONDS_MEASURED s (default 10) it measures the processor time of each
# saver and its X server. It does so twice, the second time with the two
# runs on each other's server, so that a difference between the servers'
# places on the machine cancels out, and reports the sums and their ratio.
# Goal: with --fps at most 1.10 times the time without.
#
#   bench/display/fps.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="${1:-build/zarn4olv}"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
seconds="${SECONDS_MEASURED:-10}"

. bench/display/xvfb.sh
make_work
mkdir -p "$work/one" "$work/other" "$work/home"
start_xvfb "$work/one"
oneServer=$server oneDisplay=$display
pids="$pids $server"
start_xvfb "$work/other"
otherServer=$server otherDisplay=$display
pids="$pids $server"

# One round: the saver without --fps on the server $1, with it on $3 (their
# processes $2 and $4); prints the four processor times of the round and the
# two savers' peak resident memory in MB.
round() {
    rm -rf "$work/plain" "$work/fps"
    mkdir -p "$work/plain" "$work/fps"
    # The intro that blacks the screen at once, so that the polygons are measured.
    for run in plain fps; do printf '[Screen Saver.Velquin]\r\nintroType=-2\r\n' > "$work/$run/control.ini"; done
    DISPLAY="$1" HOME="$work/home" VELQUIN_SETTINGS_DIR="$work/plain" XDG_RUNTIME_DIR="$work/plain" \
        "$executable" --clock=3900000000 --root 2>"$work/plain.log" &
    plain=$!
    DISPLAY="$3" HOME="$work/home" VELQUIN_SETTINGS_DIR="$work/fps" XDG_RUNTIME_DIR="$work/fps" \
        "$executable" --clock=3900000000 --root --fps 2>"$work/fps.log" &
    fps=$!
    pids="$pids $plain $fps"
    sleep 4
    for pid in $plain $fps; do
        kill -0 "$pid" 2>/dev/null || {
            echo "a saver ended early:" >&2
            cat "$work/plain.log" "$work/fps.log" >&2
            exit 1
        }
    done
    before="$(cpu_ns "$plain") $(cpu_ns "$2") $(cpu_ns "$fps") $(cpu_ns "$4")"
    sleep "$seconds"
    after="$(cpu_ns "$plain") $(cpu_ns "$2") $(cpu_ns "$fps") $(cpu_ns "$4")"
    plainPeak=$(peak_mb "$plain")
    fpsPeak=$(peak_mb "$fps")
    kill -TERM "$plain" "$fps"
    wait "$plain" "$fps" || true
    echo "$before $after $plainPeak $fpsPeak" | awk '{ print $5 - $1, $6 - $2, $7 - $3, $8 - $4, $9, $10 }'
}

first=$(round "$oneDisplay" "$oneServer" "$otherDisplay" "$otherServer")
second=$(round "$otherDisplay" "$otherServer" "$oneDisplay" "$oneServer")

echo "$first $second" | awk -v seconds="$seconds" '{
    share = 2 * 1e9 * seconds / 100
    plain = ($1 + $7) / share; plainServer = ($2 + $8) / share
    fps = ($3 + $9) / share; fpsServer = ($4 + $10) / share
    plainPeak = $5 > $11 ? $5 : $11; fpsPeak = $6 > $12 ? $6 : $12
    printf "zarn4olv --root under Xvfb 1920x1080, twice %d s, each run once on either server:\n", seconds
    printf "  without --fps  %5.2f %% of one core + X server %5.2f %% = %5.2f %%   peak resident %s MB\n",
        plain, plainServer, plain + plainServer, plainPeak
    printf "  with --fps     %5.2f %% of one core + X server %5.2f %% = %5.2f %%   peak resident %s MB\n",
        fps, fpsServer, fps + fpsServer, fpsPeak
    printf "  with against without: saver %.2f, saver and server %.2f (goal at most 1.10)\n",
        fps / plain, (fps + fpsServer) / (plain + plainServer)
}'
