#!/bin/sh
# The saver as a web page: sets up what is missing (emscripten, the browsers
# for the tests, and zlib, libpng, FreeType and zstd built for WebAssembly
# from Debian's own source packages), builds the page into out/web/ and the
# build for node (the tests' headless runs) into build-web/, then serves the
# page on localhost. --build-only stops after the build.
#   ./scripts/web.sh [--build-only] [--port=PORT]
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"
build_only=0
port=8029
for word in "$@"; do
    case "$word" in
    --build-only) build_only=1 ;;
    --port=*) port="${word#--port=}" ;;
    *) echo "web.sh: unknown option $word (--build-only, --port=PORT)" >&2; exit 2 ;;
    esac
done

PACKAGES="emscripten nodejs python3 dpkg-dev cmake fonts-liberation chromium chromium-driver firefox-esr xvfb"
missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ -n "$missing" ]; then
    echo "installing:$missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq >/dev/null
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# Emscripten's own ports would be downloaded; its cache is frozen and the
# machine has no way out but Debian's archive. The libraries come from
# Debian's source packages instead, fetched through an apt configuration of
# the build's own, so that the system's stays as it is.
deps="$root/build-web/deps"
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$deps/done" ]; then
    mkdir -p "$deps/apt/lists/partial" "$deps/apt/archives/partial" "$deps/src"
    suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    echo "deb-src http://deb.debian.org/debian $suite main" >"$deps/apt/sources.list"
    apt_private() {
        apt-get -qq -o Dir::Etc::SourceList="$deps/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
            -o Dir::State::Lists="$deps/apt/lists" -o Dir::Cache::Archives="$deps/apt/archives" \
            -o Debug::NoLocking=1 "$@"
    }
    apt_private update
    (cd "$deps/src" && for source in zlib libpng1.6 freetype libzstd; do
        [ -n "$(ls -d "$source"-*/ 2>/dev/null)" ] || apt_private source --download-only "$source" >/dev/null
    done && for dsc in *.dsc; do
        name="$(basename "$dsc" .dsc)"
        [ -d "$name" ] || dpkg-source --no-check -x "$dsc" "$name" >/dev/null
    done)
    library() {  # name, source folder, CMake folder inside it, options...
        name="$1" folder="$(ls -d "$deps/src/$2"_*/ | head -n 1)" sub="$3"
        shift 3
        [ -f "$deps/build/$name.done" ] && return 0
        echo "building $name for WebAssembly" >&2
        emcmake cmake -S "$folder/$sub" -B "$deps/build/$name" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
            -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$name.log" 2>&1 || { cat "$deps/build/$name.log" >&2; exit 1; }
        cmake --build "$deps/build/$name" -j "$(nproc)" >/dev/null
        cmake --install "$deps/build/$name" >/dev/null
        touch "$deps/build/$name.done"
    }
    # Debian's zlib has no Windows resources, which its CMake file wants: its own configure instead.
    [ -f "$deps/build/zlib.done" ] || {
    echo "building zlib for WebAssembly" >&2
    rm -rf "$deps/build/zlib" && mkdir -p "$deps/build" && cp -r "$(ls -d "$deps/src/zlib"_*/ | head -n 1)" "$deps/build/zlib"
    (cd "$deps/build/zlib" && emconfigure ./configure --static --prefix="$deps" >/dev/null 2>&1 &&
        emmake make -j "$(nproc)" install >/dev/null 2>&1) && touch "$deps/build/zlib.done"
    }
    library libpng libpng1.6 . -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
        -DZLIB_ROOT="$deps"
    library freetype freetype . -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$deps"
    library zstd libzstd build/cmake -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_TESTS=OFF \
        -DZSTD_MULTITHREAD_SUPPORT=OFF -DZSTD_LEGACY_SUPPORT=OFF
    touch "$deps/done"
fi

cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"

if [ "$build_only" -eq 1 ]; then exit 0; fi
echo "The saver's page: http://localhost:$port/ (#s saves the screen at once, #c configures, ?delay=SECONDS)" >&2
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/out/web"
