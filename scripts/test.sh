#!/bin/sh
# Sets up, builds and runs every test: the optimised build, then the build
# under AddressSanitizer and UndefinedBehaviorSanitizer. Both run whatever
# the first found; a summary of the two ends the output, and the status is
# 0 only when both built and passed.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

summary=""
failed=0
note() { summary="$summary$1
"; }

# The web page and its node build, which the default build's tests compare and drive.
if ! ./scripts/web.sh --build-only; then
    note "web build: did not build"
    failed=1
fi

for preset in default sanitize; do
    folder=build
    [ "$preset" = sanitize ] && folder=build-sanitize
    echo "== $preset build" >&2
    rm -f "$folder/ctest.log"
    if ! ./scripts/build.sh "$preset"; then
        note "$preset build: did not build"
        failed=1
        continue
    fi
    # ctest's own status, past the pipe into tee.
    { status=0; ctest --preset "$preset" 2>&1 || status=$?; echo "$status" >"$folder/ctest-status"; } |
        tee "$folder/ctest.log"
    line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$folder/ctest.log" | tail -n 1)
    total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
    bad=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed.*/\1/')
    skipped=$(grep -c '(Skipped)' "$folder/ctest.log" || true)
    if [ -z "$line" ]; then
        note "$preset build: ctest ran no tests"
        failed=1
    else
        note "$preset build: $total tests, $((total - bad)) passed ($skipped of them skipped), $bad failed"
        if [ "$bad" -ne 0 ]; then
            note "$(sed -n '/The following tests FAILED:/,$p' "$folder/ctest.log" | grep -E '^[[:space:]]+[0-9]+ - ' | head -n 10)"
        fi
    fi
    [ "$(cat "$folder/ctest-status")" -eq 0 ] || failed=1
done

# Why the two counts differ: the tests that only one build has.
if [ -f build/ctest.log ] && [ -f build-sanitize/ctest.log ]; then
    # A parameterised test's name ends in its parameter's bytes, which differ from build to build.
    names() { ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sed 's/  # GetParam().*//' | sort; }
    names build >build/test-names
    names build-sanitize >build-sanitize/test-names
    only_default=$(comm -23 build/test-names build-sanitize/test-names | wc -l)
    only_sanitize=$(comm -13 build/test-names build-sanitize/test-names | wc -l)
    package=$(ctest --test-dir build -N -L package | grep -c 'Test *#' || true)
    web=$(ctest --test-dir build -N -L web | grep -c 'Test *#' || true)
    if [ "$only_sanitize" -eq 0 ] && [ "$only_default" -eq $((package + web)) ]; then
        [ "$package" -eq 0 ] || note "The sanitizer build has $package tests fewer for the package (PackageBuild and the tests of the package it makes), which would package the same optimised build again."
        [ "$web" -eq 0 ] || note "It has $web tests fewer for the web build, which they compare with the optimised executable once."
    else
        note "Only in the default build: $only_default tests ($package of them the package's, $web the web build's); only in the sanitizer build: $only_sanitize."
    fi
fi

echo "== summary" >&2
printf '%s' "$summary" >&2
exit "$failed"
