#!/usr/bin/env bash
# build.sh: builds the web edition (`make web`). The page (index.html, tesseravoltix.js and .wasm,
# page.js, page.css) goes to the top of the build folder; the build trees go below it.
#   WEB_BUILD     the build folder (default build-web)
#   NATIVE_BUILD  a native build folder whose tools made assets/level_data.inc and
#                 assets/palette.rgba (default: WEB_BUILD/native, configured and built here)
set -euo pipefail

repository=$(realpath "$(dirname "$0")/../..")
web_build=$(realpath -m "${WEB_BUILD:-$repository/build-web}")
native_build=$(realpath -m "${NATIVE_BUILD:-$web_build/native}")
jobs=$(nproc)

# Emscripten's optimiser needs Debian's acorn, which this machine's Node.js does not see by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Emscripten's cache of system libraries comes with the package and is never rebuilt here.

if [[ -z "${NATIVE_BUILD:-}" ]]; then
  echo "Making the assets with the native tools in $native_build"
  cmake -S "$repository" -B "$native_build" -DCMAKE_BUILD_TYPE=Release -DTESSERAVOLTIX_TESTS=OFF >/dev/null
  cmake --build "$native_build" -j "$jobs" --target level_data palette_rgba
fi

"$repository/platform/web/fetch_freetype.sh" "$web_build/freetype"

emcmake cmake -S "$repository/platform/web" -B "$web_build/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DTESSERAVOLTIX_NATIVE_ASSETS="$native_build/assets" \
  -DTESSERAVOLTIX_FREETYPE="$web_build/freetype/install" \
  -DTESSERAVOLTIX_PAGE="$web_build" >/dev/null
cmake --build "$web_build/wasm" -j "$jobs"
echo "The web edition is in $web_build (make web-serve serves it)"
