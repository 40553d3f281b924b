#!/bin/sh
# The saver on a window display beside XScreenSaver's qix, in the same
# minutes: each on its own Xvfb at 1920x1080 (SCREEN_SIZE=WxH for another
# size), both at 10 frames a second
# (the saver's Speed 100, qix -delay 100000), measured over the same 6
# seconds once the saver's intro is over. Reports for each the processor time
# of the program and of its X server as a share of one core, and its peak
# resident memory. Goals: at 1920x1080 the saver and its X server at most half
# of qix and its X server and the saver at most 20 MB; at 3840x2160 at most
# 0.75 of qix and its X server and 40 MB. Beside them, where it is built,
# wake_only_client: the same frame rate without drawing, the floor under both.
#
# qix comes with XScreenSaver's hacks (Debian: xscreensaver-data-extra).
# Without it the saver is measured alone, and the script says so.
#
#   bench/display/qix.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="${1:-build/zarn4olv}"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
qix=""
for candidate in /usr/libexec/xscreensaver/qix /usr/lib/xscreensaver/qix; do
    [ -x "$candidate" ] && qix="$candidate" && break
done

. bench/display/xvfb.sh
make_work

mkdir -p "$work/saver"; start_xvfb "$work/saver"
saverServer=$server
saverDisplay=$display
pids="$saverServer"
mkdir -p "$work/settings"
# introType -2 blacks the screen on the first tick: what is measured is the
# polygon animation alone. A pinned calendar clock seeds the same polygons.
printf '[Screen Saver.Velquin]\r\nintroType=-2\r\n' > "$work/settings/control.ini"
DISPLAY="$saverDisplay" VELQUIN_SETTINGS_DIR="$work/settings" XDG_RUNTIME_DIR="$work" \
    "$executable" --clock=3900000000 /s 2>"$work/saver.log" &
saver=$!
pids="$saver $pids"

if [ -n "$qix" ]; then
    mkdir -p "$work/qix"; start_xvfb "$work/qix"
    qixServer=$server
    pids="$qixServer $pids"
    DISPLAY="$display" "$qix" -root -delay 100000 2>"$work/qix.log" &
    qixProgram=$!
    pids="$qixProgram $pids"
else
    echo "XScreenSaver's qix is not installed (Debian package xscreensaver-data-extra): measuring the saver alone."
fi

# The floor: a client that wakes as often and draws nothing (built beside the saver).
floor="$(dirname "$executable")/wake_only_client"
if [ -x "$floor" ]; then
    mkdir -p "$work/floor"; start_xvfb "$work/floor"
    floorServer=$server
    pids="$floorServer $pids"
    DISPLAY="$display" "$floor" 2>"$work/floor.log" &
    floorProgram=$!
    pids="$floorProgram $pids"
fi

sleep 4
for pid in $pids; do
    kill -0 "$pid" 2>/dev/null || { echo "a program ended early:" >&2; cat "$work"/*.log >&2; exit 1; }
done
start_of() { for pid in "$@"; do cpu_ns "$pid"; done | tr '\n' ' '; }
before=$(start_of $pids)
sleep 6
after=$(start_of $pids)

# The share of one core that each pid used, in the order of $pids.
set -- $pids
shares=$(echo "$before" "$after" | awk -v n=$# '{ for (i = 1; i <= n; ++i) printf "%.3f ", ($(i + n) - $i) / 6e9 * 100 }')
share_of() {
    index=1
    for pid in $pids; do
        [ "$pid" = "$1" ] && echo "$shares" | awk -v i=$index '{print $i}'
        index=$((index + 1))
    done
}

echo "$screen_size, 10 frames a second, processor time from 4 s to 10 s, as % of one core:"
saverTotal=$(echo "$(share_of "$saver") $(share_of "$saverServer")" | awk '{printf "%.3f", $1 + $2}')
printf "  zarn4olv /s  %6.3f %% + X server %6.3f %% = %6.3f %%   peak resident %5.1f MB\n" \
    "$(share_of "$saver")" "$(share_of "$saverServer")" "$saverTotal" "$(peak_mb "$saver")"
if [ -x "$floor" ]; then
    floorTotal=$(echo "$(share_of "$floorProgram") $(share_of "$floorServer")" | awk '{printf "%.3f", $1 + $2}')
    printf "  wake only     %6.3f %% + X server %6.3f %% = %6.3f %%   (wakes and sends one pixel a frame, draws nothing)\n" \
        "$(share_of "$floorProgram")" "$(share_of "$floorServer")" "$floorTotal"
fi
if [ -n "$qix" ]; then
    qixTotal=$(echo "$(share_of "$qixProgram") $(share_of "$qixServer")" | awk '{printf "%.3f", $1 + $2}')
    printf "  qix -root    %6.3f %% + X server %6.3f %% = %6.3f %%   peak resident %5.1f MB\n" \
        "$(share_of "$qixProgram")" "$(share_of "$qixServer")" "$qixTotal" "$(peak_mb "$qixProgram")"
    large=$(echo "$screen_size" | awk -Fx '{print ($1 * $2 > 1920 * 1080) ? 1 : 0}')
    echo "$saverTotal $qixTotal $large $(peak_mb "$saver")" | awk '{
        goal = $3 ? 0.75 : 0.5; memory = $3 ? 40 : 20
        printf "  saver and its server / qix and its server = %.2f   goal <= %.2f: %s\n", $1 / $2, goal,
            $1 <= $2 * goal ? "met" : "MISSED"
        printf "  saver peak resident %.1f MB   goal <= %d MB: %s\n", $4, memory, $4 <= memory ? "met" : "MISSED" }'
    [ -x "$floor" ] && echo "$floorTotal $qixTotal" | awk '{
        printf "  wake only and its server / qix and its server = %.2f: the frame rate alone, before any drawing\n", $1 / $2 }'
fi
