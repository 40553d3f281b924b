#!/bin/sh
# The saver on a window display: runs it under Xvfb at 1920x1080 for 10 seconds
# at the default Speed, once at the display's own size and once with
# --screen=640x480, and reports for each the processor time it used from 4 s to
# 10 s as a share of one core, and its peak resident memory. Goals: under 1 % of
# one core once the intro is over, under 60 MB.
#
# Most intros take longer than 4 s at this size (the rings close one pixel per
# tick), so the settings choose the intro that blacks the screen on the first
# tick (introType -2): what is measured is the polygon animation alone. INTRO=n
# picks another introType, for the cost of an intro itself.
#
#   bench/display/measure.sh [path/to/zarn4olv]     (default: build/zarn4olv)
set -eu
cd "$(dirname "$0")/../.."
executable="${1:-build/zarn4olv}"
[ -x "$executable" ] || { echo "no executable at $executable (build first)" >&2; exit 1; }

work="$(mktemp -d)"
server=""
saver=""
finish() {
    [ -n "$saver" ] && kill "$saver" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT INT TERM

. bench/display/xvfb.sh
start_xvfb "$work"

measure() {
    label="$1"
    shift
    settings="$work/settings-$label"
    mkdir -p "$settings"
    printf '[Screen Saver.Velquin]\r\nintroType=%s\r\n' "${INTRO:--2}" > "$settings/control.ini"
    # A pinned calendar clock seeds the same polygons on every run.
    DISPLAY="$display" VELQUIN_SETTINGS_DIR="$settings" XDG_RUNTIME_DIR="$work" \
        "$executable" --clock=3900000000 "$@" /s 2>"$work/saver.log" &
    saver=$!
    sleep 4
    if ! kill -0 "$saver" 2>/dev/null; then
        echo "$label: the saver ended early:" >&2
        cat "$work/saver.log" >&2
        saver=""
        return 1
    fi
    saverStart=$(cpu_ns "$saver")
    serverStart=$(cpu_ns "$server")
    sleep 6
    saverEnd=$(cpu_ns "$saver")
    serverEnd=$(cpu_ns "$server")
    peak=$(awk '/^VmHWM:/ {print $2}' /proc/"$saver"/status)
    kill -TERM "$saver"
    status=0
    wait "$saver" || status=$?
    saver=""
    awk -v label="$label" -v saver=$((saverEnd - saverStart)) -v server=$((serverEnd - serverStart)) \
        -v peak="$peak" -v status="$status" 'BEGIN {
        printf "%-16s saver %5.2f %% of one core   peak resident %6.1f MB   (X server %5.2f %%; exit status %d after SIGTERM)\n",
            label, saver / 6e9 * 100, peak / 1024, server / 6e9 * 100, status
    }'
}

echo "zarn4olv /s under Xvfb 1920x1080, Speed 100, introType ${INTRO:--2}, processor time from 4 s to 10 s:"
measure "1920x1080"
measure "--screen=640x480" --screen=640x480
