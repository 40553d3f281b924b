#!/bin/sh
# Installs with apt-get whatever the build and the tests need and is missing.
set -eu
PACKAGES="build-essential cmake pkg-config libgtest-dev libbenchmark-dev libpng-dev libzstd-dev libfreetype-dev
libfontconfig-dev fonts-liberation libx11-dev libx11-xcb-dev libxext-dev libxrandr-dev libxkbcommon-x11-dev xvfb
xdotool x11-apps x11-xkb-utils xscreensaver xscreensaver-data-extra libxml2-utils desktop-file-utils groff man-db gzip dpkg-dev lintian
libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols libsystemd-dev swayidle kwin-wayland mutter libxkbcommon-dev
pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools
sway grim wtype weston util-linux clang-format"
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
    # Another apt-get or dpkg (an automatic update, say) may hold the package
    # lock: the installation waits for it up to 5 minutes, as apt-get's
    # DPkg::Lock::Timeout lets it; the update, which has no such setting,
    # tries again for as long.
    echo "(waiting up to 5 minutes for any other apt-get or dpkg that holds the package lock)" >&2
    tries=1
    until $SUDO apt-get update -qq >/dev/null; do
        if [ "$tries" -ge 30 ]; then exit 100; fi
        echo "apt-get update failed; trying again in 10 s" >&2
        tries=$((tries + 1))
        sleep 10
    done
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 $missing >/dev/null
fi
