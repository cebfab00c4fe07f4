#!/usr/bin/env bash
# build-deb.sh OUT: builds tesseravoltix_VERSION_ARCH.deb into OUT with dpkg-buildpackage, from a
# copy of this checkout's files in OUT/source (the checkout itself is left as it is), then checks
# it with lintian: any error or warning fails. JOBS compile jobs (default: one per core).
# `make deb` runs it with OUT = build-deb.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: debian/build-deb.sh OUT" >&2; exit 2; }
repository=$(realpath "$(dirname "$0")/..")
out=$(realpath -m "$1")
version=$(dpkg-parsechangelog -l "$repository/debian/changelog" -S Version)
source="$out/source/tesseravoltix-$version"

# The files git knows of or would add (uncommitted changes included), or without git everything
# but build folders and node_modules.
copy_checkout() {
  rm -rf "$out/source"
  mkdir -p "$source"
  if git -C "$repository" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$repository" ls-files -z --cached --others --exclude-standard |
      (cd "$repository" && xargs -0 tar --no-recursion -cf - --ignore-failed-read 2>/dev/null) |
      tar -C "$source" -xif -
  else
    tar -C "$repository" --exclude='./build*' --exclude=node_modules -cf - . | tar -C "$source" -xf -
  fi
}

copy_checkout
rm -f "$out"/tesseravoltix_*
echo "Building the Debian package in $source"
(cd "$source" && dpkg-buildpackage -us -uc -b -j"${JOBS:-$(nproc)}") >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log"; echo "build-deb.sh: dpkg-buildpackage failed (whole log: $out/build.log)" >&2; exit 1; }
mv "$out/source"/tesseravoltix_* "$out/"
package=$(ls "$out"/tesseravoltix_"$version"_*.deb)

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$package"
  echo "lintian: no errors or warnings"
else
  echo "note: lintian (Debian package lintian) is missing; the package is not checked"
fi
echo "The package is $package"
