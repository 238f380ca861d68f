#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, freetype, SDL2_ttf, SDL2_image, Bullet,
# GoogleTest) for WebAssembly, from Debian's own source packages, into a prefix under the user's
# cache folder. Built once per machine: a later call finds the prefix and returns at once.
# Prints the prefix on its last line.
#
# Needs emscripten and the Debian sources (scripts/install-web-deps.sh installs both).
# BR_WEB_PREFIX overrides the prefix; BR_WEB_JOBS the number of parallel compile jobs.
set -euo pipefail

# Raise when the libraries or their options change, so every machine builds a fresh prefix.
recipe=1
cache=${XDG_CACHE_HOME:-$HOME/.cache}/balance-runner
prefix=${BR_WEB_PREFIX:-$cache/web-deps-$recipe}
jobs=${BR_WEB_JOBS:-$("$(dirname "${BASH_SOURCE[0]}")/cpus.sh")}
stamp=$prefix/.complete

if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

for tool in emcmake emcc dpkg-source apt-get; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "error: '$tool' is missing (run scripts/install-web-deps.sh)" >&2
    exit 1
  }
done

# Emscripten builds its own system libraries on first use; where its shared cache is not
# writable (a user without root) it uses one in the user's cache folder.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$cache/emscripten-cache
fi

work=$cache/web-deps-src-$recipe
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"

echo "== fetching Debian sources into $work" >&2
apt-get source --download-only libsdl2 freetype libsdl2-ttf libsdl2-image bullet >&2
for dsc in *.dsc; do
  dpkg-source --no-check -x "$dsc" >/dev/null
done
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

build() {
  local name=$1 source=$2
  shift 2
  echo "== building $name for WebAssembly" >&2
  emcmake cmake -S "$source" -B "$work/build-$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || {
    tail -n 40 "$work/$name.log" >&2
    exit 1
  }
  { nice cmake --build "$work/build-$name" -j "$jobs" && cmake --install "$work/build-$name"; } \
    >>"$work/$name.log" 2>&1 || {
    tail -n 40 "$work/$name.log" >&2
    exit 1
  }
}

build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# PNG through the built-in decoder, so no libpng or zlib is needed.
build sdl2-image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
build bullet "$(srcdir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
# The test framework from the copy Debian's libgtest-dev ships as source.
build googletest /usr/src/googletest -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON

# Header-only libraries: the very headers the desktop build uses.
for dir in glm nlohmann CLI; do
  cp -r "/usr/include/$dir" "$prefix/include/"
done

rm -rf "$work"
touch "$stamp"
echo "$prefix"
