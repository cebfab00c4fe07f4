#!/usr/bin/env bash
# fetch_freetype.sh CACHE: FreeType for wasm, installed into CACHE/install (include/, lib/).
# Emscripten's own FreeType port downloads at build time, which these machines cannot do; this
# builds Debian's FreeType source instead (debian_source.sh: the version of the installed
# libfreetype6 when there is one, so that text renders as on the desktop), without zlib, bzip2,
# PNG, HarfBuzz or Brotli. Nothing is done when CACHE holds it.
set -euo pipefail

cache=$(realpath -m "$1")
install_dir="$cache/install"
[[ -f "$install_dir/lib/libfreetype.a" ]] && exit 0

source_dir=$("$(dirname "$0")/debian_source.sh" "$cache" freetype libfreetype6)

echo "Building FreeType for wasm"
emcmake cmake -S "$source_dir" -B "$cache/build" -DCMAKE_BUILD_TYPE=Release \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_PREFIX="$install_dir" >"$cache/configure.log"
cmake --build "$cache/build" -j "$(nproc)" >"$cache/build.log"
cmake --install "$cache/build" >"$cache/install.log"
