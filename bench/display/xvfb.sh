# Shared by the display measurements: a private Xvfb, and the processor time
# of a process. Sourced, not run; the caller sets $work and cleans up.

# Starts Xvfb at 1920x1080; sets $display to its name and $server to its pid.
start_xvfb() {
    fd_file="$work/display-$1"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fd_file" 2>"$work/xvfb-$1.log" &
    server=$!
    for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
    [ -s "$fd_file" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb-$1.log" >&2; exit 1; }
    display=":$(head -n 1 "$fd_file")"
}

# Processor time of every thread of a process, in nanoseconds.
cpu_ns() {
    total=0
    for stat in /proc/"$1"/task/*/schedstat; do
        read -r ns _ < "$stat" && total=$((total + ns))
    done
    echo "$total"
}

# Peak resident memory of a process in MB.
peak_mb() {
    awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' /proc/"$1"/status
}
