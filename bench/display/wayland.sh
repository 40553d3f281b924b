#!/bin/sh
# What the saver adds on Wayland beside what it adds on X11, in the same
# seconds: the saver under sway (headless, its software renderer, one output
# of 1920x1080), under weston (headless, pixman, 1920x1080) and on Xvfb at
# 1920x1080, under sway and weston once with each damage (VELQUIN_DAMAGE,
# the default first), for what each costs the compositor. All at 10 frames a
# second (Speed 100, the default) with the intro's black at once. Every
# server is measured alone over SECONDS_MEASURED seconds (default 12), then
# the savers start and all are measured again over as many seconds; what a
# saver adds is its own processor time and what its server spends beyond
# its own time alone (an idle sway's time, its output's frame timer, differs
# by half from one sway to another), and a sway, a weston and an Xvfb with
# no client throughout show how far that drifts. Reports each as a share of
# one core, the saver's peak resident memory, the ratios, and for a frame of
# a polygon trail each damage's rectangles, how many times the changed
# pixels they cover, and the region wlroots repaints with the frame before
# (build/wayland_bench). Goals: what the saver adds under sway at most what
# it adds on Xvfb; its resident memory on Wayland at most 1.2 times that on X11.
#
# sway refuses to run as root: run as root, the script runs each compositor
# and the saver inside it as the user nobody (bench/display/sway.sh).
#
#   bench/display/wayland.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="$(realpath "${1:-build/zarn4olv}")"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
for program in sway weston Xvfb setsid lscpu; do
    command -v "$program" >/dev/null || { echo "$program is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
seconds="${SECONDS_MEASURED:-12}"
# The damage of each measured saver, the default first.
fits="hug few close"

. bench/display/xvfb.sh
. bench/display/sway.sh
make_work
groups=""
# Each compositor leads a process group of its own: swaybg and weston's shell go with it.
trap 'for group in $groups; do kill -- -"$group" 2>/dev/null; done; finish_work' EXIT INT TERM
chmod 755 "$work"
# introType -2 blacks the screen on the first tick: what is measured is the
# polygon animation alone. A pinned calendar clock seeds the same polygons.
settings() {
    mkdir -p "$1"
    printf '[Screen Saver.Velquin]\r\nintroType=-2\r\n' > "$1/control.ini"
}

# An Xvfb for the saver, another with nothing.
mkdir -p "$work/x11" "$work/x11-idle"
start_xvfb "$work/x11"
xServer=$server
xDisplay=$display
start_xvfb "$work/x11-idle"
xIdle=$server
pids="$xServer $xIdle"
settings "$work/x11/settings"

# A weston of 1920x1080 in folder $1 as sway.sh starts sway: sets $home,
# $weston and $socket.
start_weston() {
    home="$1"
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    printf '[shell]\nbackground-color=0xFF336699\npanel-position=none\n' > "$home/weston.ini"
    [ -n "$as_user" ] && chown -R nobody:nogroup "$home"
    inside setsid weston --backend=headless-backend.so --use-pixman --socket=wayland-1 --idle-time=0 \
        --config="$home/weston.ini" --width=1920 --height=1080 2>"$home/weston.log" &
    weston=$!
    pids="$weston $pids"
    socket=wayland-1
    for _ in $(seq 200); do
        [ -e "$home/run/$socket" ] && break
        sleep 0.05
    done
    [ -e "$home/run/$socket" ] || { echo "weston did not start" >&2; cat "$home/weston.log" >&2; exit 1; }
}
# The compositor $1 (sway or weston) in folder $2, its settings beside it; sets $compositor.
start_compositor() {
    settings "$2/settings"
    if [ "$1" = sway ]; then
        start_sway "$2" 1920x1080
        compositor=$sway
    else
        start_weston "$2"
        compositor=$weston
    fi
    groups="$groups $compositor"
}
# The saver inside the compositor of folder $1, with $2 for VELQUIN_DAMAGE; sets $saver.
start_saver_in() {
    home="$1"
    inside WAYLAND_DISPLAY="$socket" VELQUIN_DAMAGE="$2" "$executable" --settings-dir="$1/settings" \
        --clock=3900000000 /s 2>"$1/saver.log" &
    saver=$!
    pids="$saver $pids"
}
# Every server first, idle: a compositor for each damage and one with no
# client under sway, then under weston, and the two Xvfbs. Each one's own
# idle time is measured before the savers start, since an idle sway's time
# (its output's frame timer) differs by half from one sway to another; the
# ones that stay idle show how far that drifts.
servers=""
for kind in sway weston; do
    for fit in $fits idle; do
        start_compositor "$kind" "$work/$kind-$fit"
        servers="$servers $compositor"
    done
done
servers="$servers $xServer $xIdle"
alive() {
    for pid in $pids; do
        kill -0 "$pid" 2>/dev/null || {
            echo "a program ended early:" >&2
            cat "$work"/*/*.log >&2
            exit 1
        }
    done
}
cpu_times() { for pid in "$@"; do cpu_ns "$pid"; done | tr '\n' ' '; }
sleep 2
alive
idleBefore=$(cpu_times $servers)
sleep "$seconds"
idleAfter=$(cpu_times $servers)

savers=""
for kind in sway weston; do
    for fit in $fits; do
        socket=$(cd "$work/$kind-$fit/run" && ls wayland-[0-9]* | grep -v '\.lock$' | head -n 1)
        start_saver_in "$work/$kind-$fit" "$fit"
        savers="$savers $saver"
        [ "$kind-$fit" = sway-hug ] && waylandSaver=$saver
    done
done
env -u WAYLAND_DISPLAY DISPLAY="$xDisplay" VELQUIN_SETTINGS_DIR="$work/x11/settings" \
    XDG_RUNTIME_DIR="$work/x11" "$executable" --clock=3900000000 /s >/dev/null 2>"$work/x11/saver.log" &
xSaver=$!
pids="$xSaver $pids"
savers="$savers $xSaver"
sleep 4
alive
before=$(cpu_times $servers $savers)
sleep "$seconds"
after=$(cpu_times $servers $savers)
waylandPeak=$(peak_mb "$waylandSaver")
xPeak=$(peak_mb "$xSaver")

echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) processors"
echo "$idleBefore $idleAfter $before $after" | awk -v waylandPeak="$waylandPeak" -v xPeak="$xPeak" \
    -v seconds="$seconds" -v fits="$fits" '{
    count = split(fits, fit, " ")
    # The servers: count with a saver and one idle, under sway and under
    # weston, then the two Xvfbs; the savers in the same order, then on Xvfb.
    servers = 2 * (count + 1) + 2
    savers = 2 * count + 1
    for (i = 1; i <= servers; ++i) {
        idle[i] = ($(i + servers) - $i) / (seconds * 1e9) * 100
        busy[i] = ($(2 * servers + savers + servers + i) - $(2 * servers + i)) / (seconds * 1e9) * 100
    }
    for (i = 1; i <= savers; ++i)
        saver[i] = ($(2 * servers + savers + servers + servers + i) - $(2 * servers + servers + i)) / (seconds * 1e9) * 100
    split("sway weston", kinds, " ")
    printf "zarn4olv /s at 1920x1080, 10 frames a second, processor time over %d s, as %% of one core;\n", seconds
    printf "each server alone in the %d s before the savers start, then beside its saver:\n", seconds
    for (k = 1; k <= 2; ++k) {
        for (f = 1; f <= count; ++f) {
            s = (k - 1) * (count + 1) + f
            v = (k - 1) * count + f
            adds[k, f] = saver[v] + busy[s] - idle[s]
            printf "  on %-6s %-5s damage%s  saver %6.3f %% + %-6s %6.3f %% (alone %6.3f %%), adds %6.3f %%\n", kinds[k],
                fit[f], f == 1 ? " (default)" : "          ", saver[v], kinds[k], busy[s], idle[s], adds[k, f]
        }
        s = k * (count + 1)
        printf "  %-6s with no client throughout       %6.3f %%, then %6.3f %%: it drifts by %6.3f %%\n", kinds[k], idle[s],
            busy[s], busy[s] - idle[s]
    }
    x = 2 * (count + 1) + 1
    x11 = saver[savers] + busy[x] - idle[x]
    printf "  on Xvfb                           saver %6.3f %% + Xvfb   %6.3f %% (alone %6.3f %%), adds %6.3f %%\n",
        saver[savers], busy[x], idle[x], x11
    printf "  Xvfb   with no client throughout       %6.3f %%, then %6.3f %%\n", idle[x + 1], busy[x + 1]
    printf "  peak resident: on sway %5.1f MB, on Xvfb %5.1f MB\n", waylandPeak, xPeak
    printf "  added on sway / added on Xvfb = %.2f   goal <= 1: %s\n", adds[1, 1] / x11,
        adds[1, 1] <= x11 ? "met" : "MISSED"
    printf "  added on weston / added on Xvfb = %.2f\n", adds[2, 1] / x11
    for (k = 1; k <= 2; ++k)
        for (f = 2; f <= count; ++f)
            printf "  %s damage / %s damage, added on %s = %.2f\n", fit[f], fit[1], kinds[k], adds[k, f] / adds[k, 1]
    printf "  resident on Wayland / on X11  = %.2f   goal <= 1.2: %s\n", waylandPeak / xPeak,
        waylandPeak <= 1.2 * xPeak ? "met" : "MISSED"
}'
# The damage of a frame of a polygon trail, from the benchmark of the damage alone.
bench="$(dirname "$executable")/wayland_bench"
if [ -x "$bench" ]; then
    echo "damage of a frame of a polygon trail at 1920x1080 (build/wayland_bench):"
    "$bench" --benchmark_filter='Damage$' --benchmark_format=csv 2>/dev/null | awk -F, '
        /^name,/ { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); column[$i] = i }; next }
        /^"BM_/ {
            name = tolower($1); gsub(/"|bm_|damage/, "", name)
            printf "  %-5s %4d rectangles, %6.1f times the changed pixels; with the frame before a region of %4d rectangles, repainted %6.1f times\n",
                name, $column["rectangles"], $column["times_changed"], $column["region_rectangles"],
                $column["repaint_times_changed"]
        }'
fi
