#!/bin/sh
# The saver as a screen-saver daemon's hack beside XScreenSaver's own qix, at
# the same frame rate and in one run: each draws on the root window of an Xvfb
# of its own at 1920x1080, `zarn4olv --root` at the default Speed (a tick every
# 100 ms) and `qix --root -delay 100000` (a frame every 100 ms). From 4 s to
# 4 + SECONDS_MEASURED s (default 10) the script measures the processor time of each
# program and of its X server, and reports both, their ratio and the peak
# resident memory of each. Goals: the saver and its server below qix and its
# server; the saver under 40 MB.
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
    "$executable" --clock=3900000000 --root 2>"$work/saver.log" &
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
    -v status="$status" -v intro="${INTRO:--2}" '{
    share = 1e9 * seconds / 100
    saver = ($5 - $1) / share; saverServer = ($6 - $2) / share
    qix = ($7 - $3) / share; qixServer = ($8 - $4) / share
    printf "Side by side under Xvfb 1920x1080, a frame every 100 ms, introType %s, processor time over %d s:\n", intro, seconds
    printf "  zarn4olv --root  %5.2f %% of one core + X server %5.2f %% = %5.2f %%   peak resident %5.1f MB\n",
        saver, saverServer, saver + saverServer, saverPeak / 1024
    printf "  qix --root       %5.2f %% of one core + X server %5.2f %% = %5.2f %%   peak resident %5.1f MB\n",
        qix, qixServer, qix + qixServer, qixPeak / 1024
    printf "  saver and server against qix and server: %.2f (goal below 1); saver under 40 MB: %s\n",
        (saver + saverServer) / (qix + qixServer), saverPeak < 40 * 1024 ? "yes" : "no"
    printf "  the saver ended with status %d after SIGTERM\n", status
}'
