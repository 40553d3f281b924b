# Shared by the display measurements: sourced, not run. A private Xvfb and the
# processor time of a process.

# A temporary folder $work, removed at the end with every process listed in
# $pids (started with none), killed first.
make_work() {
    work="$(mktemp -d)"
    pids=""
    trap finish_work EXIT INT TERM
}
finish_work() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

# Processor time of every thread of a process, in nanoseconds.
cpu_ns() {
    total=0
    for stat in /proc/"$1"/task/*/schedstat; do
        read -r ns _ < "$stat" && total=$((total + ns))
    done
    echo "$total"
}

# The screen of every Xvfb started here: SCREEN_SIZE=3840x2160 for a larger one.
screen_size="${SCREEN_SIZE:-1920x1080}"

# Starts Xvfb at $screen_size (and at $screen_dpi dots per inch, where
# set) with its files in folder $1; sets $server to its process and
# $display to its name.
start_xvfb() {
    # A number of its own, well above those the tests pick (-displayfd takes
    # the first free one, and another program's server may be there without
    # a lock file): the first with no lock and no socket.
    number=$((400 + $$ % 300))
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
    Xvfb ":$number" -screen 0 "${screen_size}x24" ${screen_dpi:+-dpi "$screen_dpi"} -nolisten tcp 2>"$1/xvfb.log" &
    server=$!
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
    sleep 0.1
    [ -e "/tmp/.X11-unix/X$number" ] && kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; cat "$1/xvfb.log" >&2; exit 1; }
    display=":$number"
}

# Peak resident memory of a process in MB.
peak_mb() {
    awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' /proc/"$1"/status
}
