#!/bin/sh
# The saver's window and the daemon's window beside XScreenSaver's qix at
# 1280x720, 1920x1080 and 3840x2160, each at 96 and at 192 dots per inch:
# for each, the saver and qix on Xvfb servers of their own in the same
# seconds, both at 10 frames a second (Speed 100 after the intro that
# blacks the screen at once; qix -delay 100000), measured from 4 s to
# 4 + SECONDS_MEASURED s (default 6). Reports for each:
#   - (saver + its Xvfb) / (qix + its Xvfb) in processor time; goal <= 0.5;
#   - the saver's peak resident memory; goal <= its program's screen + 8 MB;
#   - the processes the saver started (goal 0) and its X connections (goal 1).
# Then, for the window only, the processor time from exec to the first
# picture shown of `zarn4olv /s` and `zarn4olv /c` (the fastest of RUNS,
# default 5, and their median; measured by build/libfirst_frame_time.so,
# preloaded); goal <= 15 ms for the fastest.
# FIRST_FRAME_ONLY=1 runs that last table alone (and needs no qix).
#
#   bench/display/sizes.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="${1:-build/zarn4olv}"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }
preload="$(cd "$(dirname "$executable")" && pwd)/libfirst_frame_time.so"
qix=""
for candidate in /usr/libexec/xscreensaver/qix /usr/lib/xscreensaver/qix; do
    [ -x "$candidate" ] && qix="$candidate" && break
done
first_frame_only="${FIRST_FRAME_ONLY:-0}"
[ -n "$qix" ] || [ "$first_frame_only" = 1 ] || { echo "no qix (apt-get install xscreensaver-data-extra)" >&2; exit 1; }
seconds="${SECONDS_MEASURED:-6}"
runs="${RUNS:-5}"

. bench/display/xvfb.sh
make_work
mkdir -p "$work/home" "$work/settings"
# introType -2 blacks the screen on the first tick: what is measured is the
# polygon animation alone. A pinned calendar clock seeds the same polygons.
printf '[Screen Saver.Velquin]\r\nintroType=-2\r\n' > "$work/settings/control.ini"

# The X connections of process $1: its sockets whose other end is an X
# server's socket (/tmp/.X11-unix).
x_connections() {
    ss -xpa 2>/dev/null | awk -v pid="pid=$1," '
        { local[$6] = $5; peer[$6] = $8; if (index($0, pid)) mine[$6] = 1 }
        END { n = 0; for (inode in mine) if (local[peer[inode]] ~ /X11-unix/) ++n; print n }'
}

# Processes that process $1 started: the execve calls that strace saw
# besides its own, in a run of $2 seconds under display $3 with arguments $4...
processes_started() {
    wait_seconds=$1 run_display=$2
    shift 2
    DISPLAY="$run_display" HOME="$work/home" VELQUIN_SETTINGS_DIR="$work/settings" \
        XDG_RUNTIME_DIR="$(mktemp -d "$work/runtime.XXXXXX")" \
        timeout -s TERM "$wait_seconds" strace -f -qq -e trace=execve -o "$work/strace.log" "$executable" "$@" \
        >/dev/null 2>&1 || true
    echo $(( $(grep -c 'execve(' "$work/strace.log") - 1 ))
}

# The program's screen in MiB: in the window the desktop divided by the
# density's whole factor; in the daemon's window (here the root window) the
# window divided by the whole factor that leaves 480 to 720 rows where one
# does (as the saver chooses it), whatever the density.
program_screen_mb() {  # $1: WxH of the screen, $2: dpi, $3: window or daemon
    echo "$1 $2 $3" | awk -Fx '{ split($2, rest, " "); w = $1; h = rest[1]; dpi = rest[2]; kind = rest[3]
        if (kind == "daemon") { f = int((h + 719) / 720); if (f < 1) f = 1; if (f > 1 && int(h / f) < 480) --f }
        else { f = int(dpi / 96 + 0.5); if (f < 1) f = 1 }
        w = int(w / f); h = int(h / f)
        printf "%.1f", w * h * 4 / 1048576 }'
}

echo "Machine: $(lscpu | awk -F: '/^Model name/ {gsub(/^ +/, "", $2); print $2}'), $(nproc) cores"
if [ "$first_frame_only" != 1 ]; then
echo "Side by side with qix, 10 frames a second, processor time over $seconds s after 4 s:"
printf "  %-10s %4s %-7s %8s %8s %8s %6s %9s %9s %5s %4s\n" size dpi window saver+X qix+X ratio goal "peak MB" "goal MB" procs "X"
for size in 1280x720 1920x1080 3840x2160; do
    for dpi in 96 192; do
        for kind in window daemon; do
            screen_size=$size screen_dpi=$dpi
            mkdir -p "$work/s" "$work/q"
            start_xvfb "$work/s"; saverServer=$server saverDisplay=$display
            start_xvfb "$work/q"; qixServer=$server qixDisplay=$display
            pids="$saverServer $qixServer"
            if [ "$kind" = window ]; then set -- /s; else set -- --root; fi
            DISPLAY="$saverDisplay" HOME="$work/home" VELQUIN_SETTINGS_DIR="$work/settings" XDG_RUNTIME_DIR="$work" \
                "$executable" --clock=3900000000 "$@" 2>"$work/saver.log" &
            saver=$!
            DISPLAY="$qixDisplay" HOME="$work/home" "$qix" -root -delay 100000 2>"$work/qix.log" &
            qixProgram=$!
            pids="$saver $qixProgram $pids"
            sleep 4
            for pid in $saver $qixProgram; do
                kill -0 "$pid" 2>/dev/null || { echo "a program ended early:" >&2; cat "$work"/*.log >&2; exit 1; }
            done
            before="$(cpu_ns $saver) $(cpu_ns $saverServer) $(cpu_ns $qixProgram) $(cpu_ns $qixServer)"
            sleep "$seconds"
            after="$(cpu_ns $saver) $(cpu_ns $saverServer) $(cpu_ns $qixProgram) $(cpu_ns $qixServer)"
            peak=$(peak_mb "$saver")
            connections=$(x_connections "$saver")
            children=$(pgrep -c -P "$saver" || true)
            for pid in $pids; do kill "$pid" 2>/dev/null || true; done
            wait 2>/dev/null || true
            pids=""
            screen_mb=$(program_screen_mb "$size" "$dpi" "$kind")
            echo "$before $after" | awk -v size="$size" -v dpi="$dpi" -v kind="$kind" -v peak="$peak" \
                -v screen="$screen_mb" -v children="$children" -v x="$connections" -v seconds="$seconds" '{
                share = 1e9 * seconds / 100
                saver = ($5 - $1 + $6 - $2) / share; qix = ($7 - $3 + $8 - $4) / share
                ratio = saver / qix; memoryGoal = screen + 8
                printf "  %-10s %4s %-7s %7.2f%% %7.2f%% %6.2f %9s %9.1f %9.1f %5s %4s\n", size, dpi, kind, saver, qix,
                    ratio, ratio <= 0.5 ? "met" : "MISSED", peak, memoryGoal, children, x
                printf "%s %s %s %d %d %d %d\n", size, dpi, kind, ratio <= 0.5, peak <= memoryGoal, children == 0,
                    x == 1 > "/dev/stderr" }' 2>>"$work/goals"
        done
    done
done
awk '{ r += $4; m += $5; c += $6; x += $7; n++ }
    END { printf "  goals met: ratio <= 0.5 in %d of %d, peak memory in %d of %d, no child in %d of %d (sampled at 10 s), one X connection in %d of %d\n",
        r, n, m, n, c, n, x, n }' "$work/goals"
fi

# Processor time to the first picture, the fastest of $runs runs, each on a fresh Xvfb.
echo "Processor time from exec to the first picture shown (fastest of $runs, and the median), and processes started (strace):"
for size in 1280x720 1920x1080 3840x2160; do
    for dpi in 96 192; do
        screen_size=$size screen_dpi=$dpi
        mkdir -p "$work/f"
        start_xvfb "$work/f"
        pids="$server"
        line="  $size at $dpi dpi:"
        for mode in /s /c; do
            times=""
            for _ in $(seq "$runs"); do
                rm -f "$work/first"
                # A runtime folder of its own: a run still ending would be a previous instance.
                runtime=$(mktemp -d "$work/runtime.XXXXXX")
                DISPLAY="$display" HOME="$work/home" VELQUIN_SETTINGS_DIR="$work/settings" XDG_RUNTIME_DIR="$runtime" \
                    LD_PRELOAD="$preload" VELQUIN_FIRST_FRAME_FILE="$work/first" \
                    "$executable" --clock=3900000000 "$mode" >/dev/null 2>"$work/errors" &
                program=$!
                for _ in $(seq 100); do [ -s "$work/first" ] && break; sleep 0.05; done
                kill "$program" 2>/dev/null || true
                wait "$program" 2>/dev/null || true
                [ -s "$work/first" ] || { echo "no picture shown by $mode: $(cat "$work/errors")" >&2; continue; }
                times="$times $(cat "$work/first")"
            done
            best=$(echo "$times" | tr ' ' '\n' | sed '/^$/d' | sort -n | head -1)
            median=$(echo "$times" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
            started=$(processes_started 2 "$display" --clock=3900000000 "$mode")
            goal=$(echo "$best" | awk '{ print $1 != "" && $1 <= 15 ? "met" : "MISSED" }')
            line="$line  $mode ${best:-no picture} ms ($goal; median ${median:-none}), $started processes started"
        done
        echo "$line"
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        pids=""
    done
done
