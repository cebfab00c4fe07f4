#!/usr/bin/env bash
# armel-sysroot.sh FOLDER: the Debian armel libraries the headless program builds and runs with
# (FreeType, libpng, libdeflate and what they need), unpacked into FOLDER/usr/lib/arm-linux-gnueabi.
# They come by `apt-get download` through an apt state of FOLDER's own, with this machine's package
# sources, and are unpacked with `dpkg-deb -x`: armel is not added to dpkg, so this machine's
# packages are left as they are. The C and C++ libraries are the cross compiler's (g++-arm-linux-gnueabi).
# A FOLDER already made with the same packages is kept.
set -euo pipefail

folder=$1
packages=(libfreetype-dev libfreetype6 libpng-dev libpng16-16 libdeflate-dev libdeflate0 zlib1g-dev zlib1g
          libbrotli-dev libbrotli1)
[[ -f $folder/.complete && $(<"$folder/.complete") == "${packages[*]}" ]] && exit 0

apt_state=$folder/apt
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$folder/debs"
: >"$apt_state/status"
apt=(apt-get -q -o APT::Architecture=armel -o APT::Architectures::=armel
     -o Dir::State::Lists="$apt_state/lists" -o Dir::State::status="$apt_state/status"
     -o Dir::Cache="$apt_state/cache" -o Debug::NoLocking=1)
"${apt[@]}" update >"$apt_state/update.log" 2>&1 || { cat "$apt_state/update.log" >&2; exit 1; }
(cd "$folder/debs" && "${apt[@]}" download "${packages[@]/%/:armel}") >"$apt_state/download.log" 2>&1 ||
  { cat "$apt_state/download.log" >&2; exit 1; }
for deb in "$folder"/debs/*.deb; do dpkg-deb -x "$deb" "$folder"; done
# A link to an absolute path (libz.so) points into the folder instead; the pkg-config files, which
# name /usr, are read with PKG_CONFIG_SYSROOT_DIR (cmake/toolchains/armel.cmake).
find "$folder" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  ln -sfn "$(realpath -m "$folder$(readlink "$link")")" "$link"
done
echo "${packages[*]}" >"$folder/.complete"
echo "armel-sysroot: $(ls "$folder"/debs | wc -l) packages unpacked into $folder"
