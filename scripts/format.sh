#!/bin/sh
# Formats every tracked C and C++ file by the project's .clang-format files
# (the platform's at the top, the saver's in its folders). With --check it
# changes nothing: it names each file that differs, with the first line that
# does, and fails.
set -eu
cd "$(dirname "$0")/.."
mode=apply
case "${1-}" in
    --check) mode=check ;;
    "") ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
if ! command -v clang-format >/dev/null; then
    echo "clang-format is missing: scripts/setup.sh installs it" >&2
    exit 2
fi
files() {
    git ls-files -z -- src tests bench fuzz tools | grep -z -E '\.(c|cc|cpp|h|hpp)$'
}
if [ "$mode" = apply ]; then
    files | xargs -0 -n 32 -P "$(nproc)" clang-format -i
    exit 0
fi
# Each differing file prints "file:line: ..." for its first difference.
# shellcheck disable=SC2016 # the snippet is for the shell that xargs starts
report=$(files | xargs -0 -n 1 -P "$(nproc)" sh -c '
    first=$(clang-format "$1" | diff "$1" - | sed -n "1s/^\([0-9]*\).*/\1/p")
    if [ -n "$first" ]; then echo "$1:$first: not as .clang-format formats it"; fi
' check | sort)
if [ -n "$report" ]; then
    echo "$report" >&2
    echo "$(echo "$report" | wc -l) file(s) to format: run ./scripts/format.sh ($(clang-format --version))" >&2
    exit 1
fi
