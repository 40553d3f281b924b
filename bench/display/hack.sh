#!/bin/sh
# The saver as a screen-saver daemon's hack beside XScreenSaver's own qix, at
# the same frame rate and in one run: each draws on the root window of an Xvfb
# of its own at 1920x1080 (SCREEN_SIZE=WxH for another size), `zarn4olv --root`
# at the default Speed (a tick every 100 ms) and `qix --root -delay 100000` (a
# frame every 100 ms). From 4 s to 4 + SECONDS_MEASURED s (default 10) the
# script measures the processor time of each program and of its X server, and
# reports both, their ratio and the peak resident memory of each. Goals: with
# the default screen scaled up (960x540 at 1920x1080, twice; or
# SAVER_OPTIONS=--screen=640x480), the saver and its server at most 0.75 of
# qix and its server and the saver at most 16 MB; with
# SAVER_OPTIONS=--screen=native, at most 0.5 of qix and its server.
#
# As in measure.sh the saver's intro is the one that blacks the screen at once
# (introType -2), so that what is measured is the polygon animation; INTRO=n
# picks another.
#
#   bench/display/hack.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="${1:-build/zarn4olv}"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
qix="$(command -v qix || echo /usr/libexec/xscreensaver/qix)"
[ -x "$qix" ] || { echo "no qix (apt-get install xscreensaver-data-extra)" >&2; exit 1; }
seconds="${SECONDS_MEASURED:-10}"

. bench/display/xvfb.sh
make_work
mkdir -p "$work/saver" "$work/qix" "$work/home"
start_xvfb "$work/saver"
saverServer=$server saverDisplay=$display
pids="$pids $server"
start_xvfb "$work/qix"
qixServer=$server qixDisplay=$display
pids="$pids $server"

printf '[Screen Saver.Velquin]\r\nintroType=%s\r\n' "${INTRO:--2}" > "$work/saver/control.ini"
# A home without the daemon's settings: the saver starts on its built-in desktop.
# A pinned calendar clock seeds the same polygons on every run.
DISPLAY="$saverDisplay" HOME="$work/home" VELQUIN_SETTINGS_DIR="$work/saver" XDG_RUNTIME_DIR="$work" \
    "$executable" --clock=3900000000 ${SAVER_OPTIONS:-} --root 2>"$work/saver.log" &
saver=$!
pids="$pids $saver"
DISPLAY="$qixDisplay" HOME="$work/home" "$qix" --root -delay 100000 2>"$work/qix.log" &
qix=$!
pids="$pids $qix"

sleep 4
for pid in $saver $qix; do
    kill -0 "$pid" 2>/dev/null || { echo "a program ended early:" >&2; cat "$work/saver.log" "$work/qix.log" >&2; exit 1; }
done
start() { echo "$(cpu_ns "$saver") $(cpu_ns "$saverServer") $(cpu_ns "$qix") $(cpu_ns "$qixServer")"; }
before=$(start)
sleep "$seconds"
after=$(start)
saverPeak=$(awk '/^VmHWM:/ {print $2}' /proc/"$saver"/status)
qixPeak=$(awk '/^VmHWM:/ {print $2}' /proc/"$qix"/status)
kill -TERM "$saver"
status=0
wait "$saver" || status=$?

echo "$before $after" | awk -v seconds="$seconds" -v saverPeak="$saverPeak" -v qixPeak="$qixPeak" \
    -v status="$status" -v intro="${INTRO:--2}" -v size="$screen_size" -v options="${SAVER_OPTIONS:-}" '{
    share = 1e9 * seconds / 100
    saver = ($5 - $1) / share; saverServer = ($6 - $2) / share
    qix = ($7 - $3) / share; qixServer = ($8 - $4) / share
    native = options ~ /--screen=native/
    printf "Side by side under Xvfb %s, a frame every 100 ms, introType %s, processor time over %d s:\n", size, intro, seconds
    printf "  zarn4olv %s--root  %5.3f %% of one core + X server %5.3f %% = %5.3f %%   peak resident %5.1f MB\n",
        options == "" ? "" : options " ", saver, saverServer, saver + saverServer, saverPeak / 1024
    printf "  qix --root       %5.3f %% of one core + X server %5.3f %% = %5.3f %%   peak resident %5.1f MB\n",
        qix, qixServer, qix + qixServer, qixPeak / 1024
    goal = native ? 0.5 : 0.75
    ratio = (saver + saverServer) / (qix + qixServer)
    printf "  saver and server against qix and server: %.2f (goal at most %.2f: %s)\n", ratio, goal,
        ratio <= goal ? "met" : "MISSED"
    if (!native) printf "  saver peak resident %.1f MB (goal at most 16 MB: %s)\n", saverPeak / 1024,
        saverPeak <= 16 * 1024 ? "met" : "MISSED"
    printf "  the saver ended with status %d after SIGTERM\n", status
}'
