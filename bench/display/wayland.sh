#!/bin/sh
# What the saver adds on Wayland beside what it adds on X11, in the same
# seconds: the saver under sway (headless, its software renderer, one output
# of 1920x1080) beside a sway with no client at all, and the saver on Xvfb at
# 1920x1080 beside an Xvfb with no client; also the saver under a third sway
# with the close damage (VELQUIN_DAMAGE=close), for what that costs the
# compositor. All at 10 frames a second (Speed 100, the default) with the
# intro's black at once, measured over the same 6 seconds once all have
# started. What the saver adds is its own processor time and what its
# compositor or X server spends beyond the one with no client. Reports each
# as a share of one core, the saver's peak resident memory, and the ratios.
# Goals: what the saver adds under sway at most what it adds on Xvfb; its
# resident memory on Wayland at most 1.2 times that on X11.
#
# sway refuses to run as root: run as root, the script runs each sway and the
# saver inside it as the user nobody (bench/display/sway.sh).
#
#   bench/display/wayland.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="$(realpath "${1:-build/zarn4olv}")"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
for program in sway Xvfb setsid lscpu; do
    command -v "$program" >/dev/null || { echo "$program is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done

. bench/display/xvfb.sh
. bench/display/sway.sh
make_work
sways=""
# Each sway leads a process group of its own: swaybg goes with it.
trap 'for group in $sways; do kill -- -"$group" 2>/dev/null; done; finish_work' EXIT INT TERM
chmod 755 "$work"
# introType -2 blacks the screen on the first tick: what is measured is the
# polygon animation alone. A pinned calendar clock seeds the same polygons.
settings() {
    mkdir -p "$1"
    printf '[Screen Saver.Velquin]\r\nintroType=-2\r\n' > "$1/control.ini"
}

# The saver on one Xvfb, another Xvfb with nothing.
mkdir -p "$work/x11" "$work/x11-idle"
start_xvfb "$work/x11"
xServer=$server
xDisplay=$display
start_xvfb "$work/x11-idle"
xIdle=$server
pids="$xServer $xIdle"
settings "$work/x11/settings"
env -u WAYLAND_DISPLAY DISPLAY="$xDisplay" VELQUIN_SETTINGS_DIR="$work/x11/settings" \
    XDG_RUNTIME_DIR="$work/x11" "$executable" --clock=3900000000 /s >/dev/null 2>"$work/x11/saver.log" &
xSaver=$!
pids="$xSaver $pids"

# A sway of 1920x1080 in folder $1, its settings beside it; sets $sway and $socket.
start_sway_in() {
    settings "$1/settings"
    start_sway "$1" 1920x1080
    sways="$sways $sway"
}
# The saver under the sway of folder $1, with $2 for VELQUIN_DAMAGE; sets $saver.
start_saver_in() {
    home="$1"
    inside WAYLAND_DISPLAY="$socket" VELQUIN_DAMAGE="$2" "$executable" --settings-dir="$1/settings" \
        --clock=3900000000 /s 2>"$1/saver.log" &
    saver=$!
    pids="$saver $pids"
}
start_sway_in "$work/wayland"; waylandSway=$sway
start_saver_in "$work/wayland" few; waylandSaver=$saver
start_sway_in "$work/wayland-close"; closeSway=$sway
start_saver_in "$work/wayland-close" close; closeSaver=$saver
start_sway_in "$work/wayland-idle"; idleSway=$sway

sleep 4
for pid in $pids; do
    kill -0 "$pid" 2>/dev/null || {
        echo "a program ended early:" >&2
        cat "$work"/*/*.log >&2
        exit 1
    }
done
measured="$waylandSaver $waylandSway $closeSaver $closeSway $idleSway $xSaver $xServer $xIdle"
before=$(for pid in $measured; do cpu_ns "$pid"; done | tr '\n' ' ')
sleep 6
after=$(for pid in $measured; do cpu_ns "$pid"; done | tr '\n' ' ')
waylandPeak=$(peak_mb "$waylandSaver")
xPeak=$(peak_mb "$xSaver")

echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) processors"
echo "$before $after" | awk -v waylandPeak="$waylandPeak" -v xPeak="$xPeak" '{
    n = 8
    for (i = 1; i <= n; ++i) share[i] = ($(i + n) - $i) / 6e9 * 100
    wayland = share[1] + share[2] - share[5]; closeAdds = share[3] + share[4] - share[5]
    x11 = share[6] + share[7] - share[8]
    print "zarn4olv /s at 1920x1080, 10 frames a second, processor time from 4 s to 10 s, as % of one core:"
    printf "  sway with no client %6.3f %%   Xvfb with no client %6.3f %%\n", share[5], share[8]
    printf "  on sway (headless, pixman)   saver %6.3f %% + sway %6.3f %%, adds %6.3f %%   peak resident %5.1f MB\n",
        share[1], share[2], wayland, waylandPeak
    printf "  the same, close damage       saver %6.3f %% + sway %6.3f %%, adds %6.3f %%\n",
        share[3], share[4], closeAdds
    printf "  on Xvfb                      saver %6.3f %% + Xvfb %6.3f %%, adds %6.3f %%   peak resident %5.1f MB\n",
        share[6], share[7], x11, xPeak
    printf "  added on sway / added on Xvfb = %.2f   goal <= 1: %s\n", wayland / x11, wayland <= x11 ? "met" : "MISSED"
    printf "  close damage / few damage, added on sway = %.2f\n", closeAdds / wayland
    printf "  resident on Wayland / on X11  = %.2f   goal <= 1.2: %s\n", waylandPeak / xPeak,
        waylandPeak <= 1.2 * xPeak ? "met" : "MISSED"
}'
