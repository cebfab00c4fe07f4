#!/usr/bin/env bash
# debian_source.sh CACHE SOURCE [BINARY]: Debian's source package SOURCE unpacked into CACHE, at the
# version of the installed package BINARY when there is one (so that the wasm build matches the
# desktop's); prints the folder it is in. The source comes through apt-get source with Debian's own
# sources read as deb-src, in lists and a package cache of our own under CACHE: the machine's apt
# set-up and state are not changed.
set -euo pipefail

cache=$(realpath -m "$1")
source_package=$2
binary_package=${3:-}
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

echo "Fetching Debian's $source_package source into $cache" >&2
apt-get -qq "${apt_options[@]}" update >&2
installed=""
[[ -n "$binary_package" ]] && installed=$(dpkg-query -W -f='${Version}' "$binary_package" 2>/dev/null || true)
rm -rf "$cache/$source_package"-*/
if [[ -n "$installed" ]] && apt-get -qq "${apt_options[@]}" source "$source_package=$installed" >apt-source.log 2>&1; then
  :
else
  apt-get -qq "${apt_options[@]}" source "$source_package" >apt-source.log 2>&1 || { cat apt-source.log >&2; exit 1; }
fi
source_dir=$(find "$cache" -maxdepth 1 -type d -name "$source_package-*" | head -n 1)
[[ -n "$source_dir" ]] || { echo "debian_source.sh: apt-get source gave no $source_package-* folder" >&2; exit 1; }
echo "$source_dir"
