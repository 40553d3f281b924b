#!/bin/sh
# The web page in headless Chromium beside the native window on Xvfb (bench/web/page.mjs says what it measures).
#   bench/web/page.sh [path/to/zarn4olv]     (default: build/zarn4olv; the page: out/web, ./scripts/web.sh --build-only)
set -eu
cd "$(dirname "$0")/../.."
exec node --experimental-websocket bench/web/page.mjs "${1:-build/zarn4olv}" out/web 2>&1 | grep -v ExperimentalWarning
