#!/bin/sh
# What zarn4olv --when-idle costs while it waits: the watcher on Xvfb, and
# under sway (headless, its software renderer) beside swayidle, the peer
# that does the same job there, both waiting in the same seconds for an idle
# time that does not come (a delay of an hour). Over SECONDS (default 20,
# scaled to a minute) it reports each one's processor time in milliseconds
# a minute, how often it woke (context switches a minute), and the ratio of
# the watcher to swayidle. Goal: no wake-up at all while nothing happens,
# and at most swayidle's processor time.
#
# sway refuses to run as root: run as root, the script runs sway and the
# programs inside it as the user nobody.
#
#   bench/idle/when-idle.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="$(realpath "${1:-build/zarn4olv}")"
seconds="${SECONDS_MEASURED:-20}"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
for program in sway swayidle Xvfb setsid; do
    command -v "$program" >/dev/null || { echo "$program is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done

. bench/display/xvfb.sh
. bench/display/sway.sh
make_sway_work

# Context switches of every thread of a process: each is a wake-up or a preemption.
switches() {
    total=0
    for status in /proc/"$1"/task/*/status; do
        n=$(awk '/ctxt_switches:/ {s += $2} END {print s}' "$status")
        total=$((total + n))
    done
    echo "$total"
}

# The watcher on Xvfb, with no compositor and no session bus to find.
mkdir -p "$work/x11"; start_xvfb "$work/x11"
pids="$server"
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS DISPLAY="$display" XDG_RUNTIME_DIR="$work/x11" \
    "$executable" --when-idle=60m --settings-dir="$work/x11" 2>"$work/x11/watcher.log" &
xWatcher=$!
pids="$xWatcher $pids"

# sway, and inside it the watcher and swayidle.
start_sway "$work/wayland" 1280x720
inside WAYLAND_DISPLAY="$socket" "$executable" --when-idle=60m --settings-dir="$home" 2>"$home/watcher.log" &
waylandWatcher=$!
inside WAYLAND_DISPLAY="$socket" swayidle timeout 3600 true 2>"$home/swayidle.log" &
swayidle=$!
pids="$waylandWatcher $swayidle $pids"

# Their start is not measured.
sleep 2
for pid in $xWatcher $waylandWatcher $swayidle; do
    kill -0 "$pid" 2>/dev/null || { echo "a program ended early:" >&2; cat "$work"/*/*.log >&2; exit 1; }
done
set -- $xWatcher $waylandWatcher $swayidle
cpu0="$(cpu_ns "$1") $(cpu_ns "$2") $(cpu_ns "$3")"
sw0="$(switches "$1") $(switches "$2") $(switches "$3")"
sleep "$seconds"
cpu1="$(cpu_ns "$1") $(cpu_ns "$2") $(cpu_ns "$3")"
sw1="$(switches "$1") $(switches "$2") $(switches "$3")"

echo "$(nproc) processors: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "over $seconds s of waiting, scaled to a minute:"
echo "$cpu0 $cpu1 $sw0 $sw1 $seconds" | awk '{
    split("watcher on Xvfb|watcher under sway|swayidle under sway", label, "|")
    for (i = 1; i <= 3; i++) {
        ms[i] = ($(i + 3) - $i) / 1e6 * 60 / $13
        wakes[i] = ($(i + 9) - $(i + 6)) * 60 / $13
        printf "  %-20s %8.3f ms processor time a minute, %6.1f context switches a minute (start: %.1f ms)\n",
               label[i], ms[i], wakes[i], $i / 1e6
    }
    if (ms[3] > 0) printf "  watcher / swayidle under sway: %.2f\n", ms[2] / ms[3]
    else printf "  swayidle used no measurable processor time\n"
}'
