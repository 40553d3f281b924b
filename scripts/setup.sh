#!/bin/sh
# Installs with apt-get whatever the build and the tests need and is missing.
set -eu
PACKAGES="build-essential cmake pkg-config libgtest-dev libbenchmark-dev libpng-dev libzstd-dev libfreetype-dev
libfontconfig-dev fonts-liberation libx11-dev libx11-xcb-dev libxext-dev libxrandr-dev libxkbcommon-x11-dev xvfb
xdotool x11-apps x11-xkb-utils xscreensaver xscreensaver-data-extra libxml2-utils desktop-file-utils groff man-db gzip dpkg-dev lintian
libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev sway grim wtype weston util-linux"
missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "installing:$missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq >/dev/null
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
