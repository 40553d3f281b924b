#!/bin/sh
# The saver on the Wayland display beside the same saver on the X11 window,
# in the same minutes: one under sway, headless with its software renderer
# and one output of 1920x1080, the other on Xvfb at 1920x1080, both at 10
# frames a second (Speed 100, the default) with the intro's black at once,
# measured over the same 6 seconds once both have started. Reports for each
# the processor time of the saver and of its compositor or X server as a
# share of one core, the saver's peak resident memory, and the ratios. Goal:
# the saver and sway at most the saver and Xvfb; the saver's resident memory
# on Wayland at most 1.2 times that on X11.
#
# sway refuses to run as root: run as root, the script runs sway and the
# saver inside it as the user nobody.
#
#   bench/display/wayland.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="$(realpath "${1:-build/zarn4olv}")"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
for program in sway Xvfb setsid; do
    command -v "$program" >/dev/null || { echo "$program is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done

. bench/display/xvfb.sh
. bench/display/sway.sh
make_sway_work
# introType -2 blacks the screen on the first tick: what is measured is the
# polygon animation alone. A pinned calendar clock seeds the same polygons.
settings() {
    mkdir -p "$1"
    printf '[Screen Saver.Velquin]\r\nintroType=-2\r\n' > "$1/control.ini"
}

# The saver on Xvfb.
mkdir -p "$work/x11"; start_xvfb "$work/x11"
xServer=$server
pids="$xServer"
settings "$work/x11/settings"
env -u WAYLAND_DISPLAY DISPLAY="$display" VELQUIN_SETTINGS_DIR="$work/x11/settings" XDG_RUNTIME_DIR="$work/x11" \
    "$executable" --clock=3900000000 /s >/dev/null 2>"$work/x11/saver.log" &
xSaver=$!
pids="$xSaver $pids"

# The saver under sway, everything of it owned by the user that runs it.
mkdir -p "$work/wayland"
settings "$work/wayland/settings"
start_sway "$work/wayland" 1920x1080
inside WAYLAND_DISPLAY="$socket" "$executable" --settings-dir="$home/settings" --clock=3900000000 /s \
    2>"$home/saver.log" &
waylandSaver=$!
pids="$waylandSaver $pids"

sleep 4
for pid in $pids; do
    kill -0 "$pid" 2>/dev/null || {
        echo "a program ended early:" >&2
        cat "$work"/x11/*.log "$home"/*.log >&2
        exit 1
    }
done
measured="$waylandSaver $sway $xSaver $xServer"
before=$(for pid in $measured; do cpu_ns "$pid"; done | tr '\n' ' ')
sleep 6
after=$(for pid in $measured; do cpu_ns "$pid"; done | tr '\n' ' ')
waylandPeak=$(peak_mb "$waylandSaver")
xPeak=$(peak_mb "$xSaver")

echo "$before $after" | awk -v waylandPeak="$waylandPeak" -v xPeak="$xPeak" '{
    for (i = 1; i <= 4; ++i) share[i] = ($(i + 4) - $i) / 6e9 * 100
    wayland = share[1] + share[2]; x11 = share[3] + share[4]
    print "zarn4olv /s at 1920x1080, 10 frames a second, processor time from 4 s to 10 s, as % of one core:"
    printf "  on sway (headless, pixman)  %6.3f %% + sway %6.3f %% = %6.3f %%   peak resident %5.1f MB\n",
        share[1], share[2], wayland, waylandPeak
    printf "  on Xvfb                     %6.3f %% + Xvfb %6.3f %% = %6.3f %%   peak resident %5.1f MB\n",
        share[3], share[4], x11, xPeak
    printf "  (saver + sway) / (saver + Xvfb) = %.2f   goal <= 1: %s\n", wayland / x11, wayland <= x11 ? "met" : "MISSED"
    printf "  resident on Wayland / on X11   = %.2f   goal <= 1.2: %s\n", waylandPeak / xPeak,
        waylandPeak <= 1.2 * xPeak ? "met" : "MISSED"
}'
