#!/usr/bin/env bash
# fetch_zlib.sh CACHE: zlib for wasm (the frame digests' CRC-32), installed into CACHE/install
# (include/, lib/libz.a). Emscripten's own zlib port downloads at build time, which these machines
# cannot do; this builds Debian's zlib source instead (debian_source.sh: the version of the
# installed zlib1g when there is one). Its names all take the prefix z_ (zlib's own --zprefix,
# which its zconf.h then brings to the callers): FreeType's wasm build carries a copy of zlib's
# CRC-32 functions of its own, under their plain names. Nothing is done when CACHE holds it.
set -euo pipefail

cache=$(realpath -m "$1")
install_dir="$cache/install"
[[ -f "$install_dir/lib/libz.a" ]] && exit 0

source_dir=$("$(dirname "$0")/debian_source.sh" "$cache" zlib zlib1g)

echo "Building zlib for wasm"
cd "$source_dir"
emconfigure ./configure --static --zprefix --prefix="$install_dir" >"$cache/configure.log"
emmake make -j "$(nproc)" libz.a >"$cache/build.log"
emmake make install >"$cache/install.log"
