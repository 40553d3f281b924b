#!/bin/sh
# kill -9 in the middle of settings writes, ITERATIONS times: control.ini
# always holds the bytes of one whole write, the count never goes back, and
# the next write leaves no temporary file behind.
# usage: settings-kill-loop.sh SETTINGS_WRITER [ITERATIONS]
set -eu
writer="$1"
iterations="${2:-300}"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# A large section after the counter, so that a write takes long enough to be caught in it.
filler="$folder/filler"
{
    printf '\r\n[Filler]\r\n'
    head -c 262144 /dev/zero | tr '\0' 'x' | sed 's/^/x=/'
    printf '\r\n'
} >"$filler"
{ printf '[Counter]\r\ncount=0\r\n'; cat "$filler"; } >"$folder/control.ini"
filler_bytes=$(wc -c <"$filler")

fail() {
    echo "iteration $i: $*" >&2
    exit 1
}

# Exits through fail unless control.ini is the counter and the filler, whole.
check_whole() {
    head -n 1 "$folder/control.ini" | cmp -s - "$folder/header" || fail "the first line is not [Counter]"
    count_line=$(sed -n '2p' "$folder/control.ini" | tr -d '\r')
    count=${count_line#count=}
    case "$count" in '' | *[!0-9]*) fail "the second line is '$count_line'" ;; esac
    tail -c "$filler_bytes" "$folder/control.ini" | cmp -s - "$filler" || fail "the rest of the file is not the filler"
    expected_bytes=$((filler_bytes + ${#count_line} + 2 + 11))
    [ "$(wc -c <"$folder/control.ini")" -eq "$expected_bytes" ] || fail "control.ini has bytes of more than one write"
}

temporaries() { find "$folder" -name '.control.ini.*.tmp' | wc -l; }

printf '[Counter]\r\n' >"$folder/header"
last=0
caught=0
i=0
while [ "$i" -lt "$iterations" ]; do
    i=$((i + 1))
    "$writer" "$folder" &
    pid=$!
    # 1 to 20 ms: one write takes a few.
    sleep "0.0$(( $(od -An -N1 -tu1 /dev/urandom) % 20 + 1 ))" 2>/dev/null || sleep 0.01
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true

    check_whole
    [ "$count" -ge "$last" ] || fail "the count went back from $last to $count"
    last=$count
    [ "$(temporaries)" -eq 0 ] || caught=$((caught + 1))

    "$writer" "$folder" 1 || fail "a write after the kill failed"
    check_whole
    [ "$count" -eq $((last + 1)) ] || fail "the write after the kill gave $count after $last"
    last=$count
    [ "$(temporaries)" -eq 0 ] || fail "a temporary file outlived the next write"
done
echo "$iterations kills; $caught caught a write between its temporary file and the rename; the count reached $last"
