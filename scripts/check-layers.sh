#!/bin/sh
# Checks that the platform's folders include each other in one direction:
# a file may include its own folder and the layers below it, never one above.
# Prints each include against the order as FILE:LINE and fails if there is one.
# The build keeps the same order (CMakeLists.txt: a library a layer); this
# names the line.
set -eu
cd "$(dirname "$0")/../src/platform"

# The layers, lowest first; folders on one line are one layer.
layers='base
files
kernel
gdi
text
display
user
controls
frames
menus
dialogs
messagebox
api
core
idle
runner'

find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | xargs grep -Hn '^#include "[a-z]*/' |
awk -v layers="$layers" '
BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; i++) {
        m = split(rows[i], folders, " ")
        for (j = 1; j <= m; j++) rank[folders[j]] = i
    }
    bad = 0
}
{
    split($0, where, ":")
    file = where[1]; line = where[2]
    header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
    from = file; sub(/\/.*/, "", from)
    to = header; sub(/\/.*/, "", to)
    if (!(from in rank) || !(to in rank)) next
    if (rank[to] <= rank[from]) next
    printf "src/platform/%s:%s: include of %s from layer %s\n", file, line, header, from
    bad = 1
}
END { exit bad }' || {
    echo "check-layers: the layers, lowest first: $(echo "$layers" | paste -sd '<' | sed 's/</ < /g')" >&2
    exit 1
}
