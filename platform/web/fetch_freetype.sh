#!/usr/bin/env bash
# fetch_freetype.sh CACHE: FreeType for wasm, installed into CACHE/install (include/, lib/).
# Emscripten's own FreeType port downloads at build time, which these machines cannot do; this
# builds Debian's FreeType source instead (the version of the installed libfreetype6 when there is
# one, so that text renders as on the desktop), without zlib, bzip2, PNG, HarfBuzz or Brotli.
# The source comes through apt-get source with Debian's own sources read as deb-src, in lists and
# a package cache of our own under CACHE: the machine's apt set-up and state are not changed. Nothing is done when CACHE holds it.
set -euo pipefail

cache=$(realpath -m "$1")
install_dir="$cache/install"
[[ -f "$install_dir/lib/libfreetype.a" ]] && exit 0

mkdir -p "$cache"
cd "$cache"

# Debian's package sources, each turned into a source-package entry, in our own lists folder.
sources="$cache/apt-sources"
rm -rf "$sources" "$cache/apt-lists" "$cache/apt-cache"
mkdir -p "$sources" "$cache/apt-lists/partial" "$cache/apt-cache/archives/partial"
shopt -s nullglob
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$list" ]] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >"$sources/$(basename "$list")"
done
for list in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*/Types: deb-src/' "$list" >"$sources/$(basename "$list")"
done
apt_options=(-o "Dir::Etc::sourcelist=/dev/null" -o "Dir::Etc::sourceparts=$sources"
             -o "Dir::State::Lists=$cache/apt-lists" -o "Dir::Cache=$cache/apt-cache"
             -o "APT::Get::List-Cleanup=0")

echo "Fetching Debian's FreeType source into $cache"
apt-get -qq "${apt_options[@]}" update
installed=$(dpkg-query -W -f='${Version}' libfreetype6 2>/dev/null || true)
rm -rf "$cache"/freetype-*/
if [[ -n "$installed" ]] && apt-get -qq "${apt_options[@]}" source "freetype=$installed" >apt-source.log 2>&1; then
  :
else
  apt-get -qq "${apt_options[@]}" source freetype >apt-source.log 2>&1 || { cat apt-source.log >&2; exit 1; }
fi
source_dir=$(find "$cache" -maxdepth 1 -type d -name 'freetype-*' | head -n 1)
[[ -n "$source_dir" ]] || { echo "fetch_freetype.sh: apt-get source gave no freetype-* folder" >&2; exit 1; }

echo "Building FreeType for wasm"
emcmake cmake -S "$source_dir" -B "$cache/build" -DCMAKE_BUILD_TYPE=Release \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_PREFIX="$install_dir" >"$cache/configure.log"
cmake --build "$cache/build" -j "$(nproc)" >"$cache/build.log"
cmake --install "$cache/build" >"$cache/install.log"
