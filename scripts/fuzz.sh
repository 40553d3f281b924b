#!/bin/sh
# Builds the libFuzzer programs with clang (preset "fuzz") and runs each
# target (or the TARGETs named) for SECONDS (default 60), JOBS targets at a
# time (default 1): ./scripts/fuzz.sh [SECONDS [TARGET...]].
# Seeds come from fuzz/corpus/NAME; what the fuzzer adds stays in
# build-fuzz/corpus/NAME, and an input that breaks a target is saved in
# build-fuzz/failures/NAME. Keep such an input as fuzz/regressions/NAME/WHAT
# once the fault is put right: the normal test run replays it from then on.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ "$#" -gt 0 ] && shift
targets="${*:-$(ls fuzz/corpus)}"
for name in $targets; do
    if [ ! -d "fuzz/corpus/$name" ]; then
        echo "fuzz.sh: no target $name (the targets: $(ls fuzz/corpus | tr '\n' ' '))" >&2
        exit 2
    fi
done
jobs="${JOBS:-1}"
./scripts/setup.sh
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh needs clang (apt-get install clang)" >&2
    exit 1
fi
./scripts/build.sh fuzz >/dev/null

# Runs one target; its last lines say how many inputs it ran and what it found.
run_target() {
    name="$1"
    mkdir -p "build-fuzz/corpus/$name" "build-fuzz/failures/$name"
    log="build-fuzz/fuzz-$name.log"
    status=0
    "build-fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
        -timeout=10 -artifact_prefix="build-fuzz/failures/$name/" \
        "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$(find "build-fuzz/failures/$name" -type f | wc -l)
    printf '%-18s %12s inputs  %s failing  (exit %s, log %s)\n' "$name" "${runs:-?}" "$found" "$status" "$log"
}

# In batches of JOBS.
running=0
for name in $targets; do
    run_target "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait
if [ -n "$(find build-fuzz/failures -type f)" ]; then
    echo "failing inputs are in build-fuzz/failures/" >&2
    exit 1
fi
