#!/usr/bin/env bash
# build.sh: builds the web edition (`make web`): the top-level tree configured with Emscripten's
# toolchain. The page (index.html, tesseravoltix.js and .wasm, page.js, page.css) goes to the top
# of the build folder; the build trees go below it.
#   WEB_BUILD     the build folder (default build-web)
#   NATIVE_BUILD  a native build folder whose tools/ make the assets (default: the web build
#                 builds them itself, natively)
set -euo pipefail

repository=$(realpath "$(dirname "$0")/../..")
web_build=$(realpath -m "${WEB_BUILD:-$repository/build-web}")
jobs=$(nproc)

# Emscripten's optimiser needs Debian's acorn, which this machine's Node.js does not see by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Emscripten's cache of system libraries comes with the package and is never rebuilt here.

"$repository/platform/web/fetch_freetype.sh" "$web_build/freetype"
"$repository/platform/web/fetch_zlib.sh" "$web_build/zlib"

# A tree configured from another source folder (an older layout) cannot be reconfigured: start it anew.
cache="$web_build/wasm/CMakeCache.txt"
if [[ -f "$cache" ]] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$repository" "$cache"; then
  rm -rf "$web_build/wasm"
fi

native_tools=""
[[ -n "${NATIVE_BUILD:-}" ]] && native_tools=$(realpath "$NATIVE_BUILD/tools")
emcmake cmake -S "$repository" -B "$web_build/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DTESSERAVOLTIX_FREETYPE="$web_build/freetype/install" \
  -DTESSERAVOLTIX_ZLIB="$web_build/zlib/install" \
  -DTESSERAVOLTIX_NATIVE_TOOLS="$native_tools" \
  -DTESSERAVOLTIX_PAGE="$web_build" >/dev/null
cmake --build "$web_build/wasm" -j "$jobs" --target tesseravoltix page_files
echo "The web edition is in $web_build (make web-serve serves it)"
