#!/bin/sh
# check_deb.sh REPOSITORY VERSION [CROSS_PROCESSOR]: builds the Debian package (debian/build-deb.sh) in a scratch
# folder and checks it: its version is the program's, it holds the program, the menu entry, the
# icons, the AppStream data and the manual page, and it depends on runtime libraries only.
# Skipped (77) without dpkg-buildpackage and debhelper: `make deb` installs them; and in a cross
# build (CROSS_PROCESSOR given), whose suite runs under an emulator: the package is this machine's.
set -u
repository="$1"
version="$2"
if [ -n "${3:-}" ]; then
  echo "SKIPPED: the package test builds this machine's package, not one for $3; the native suite (make test) runs it"
  exit 77
fi
if ! command -v dpkg-buildpackage >/dev/null 2>&1 || ! command -v dh >/dev/null 2>&1; then
  echo "SKIPPED: the package test needs dpkg-buildpackage and debhelper (Debian packages dpkg-dev and debhelper); \`make deb\` installs them"
  exit 77
fi
out=$(mktemp -d) || exit 1
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$repository/debian/build-deb.sh" "$out" || { echo "FAIL: the package did not build"; exit 1; }
package=$(ls "$out"/tesseravoltix_*.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || { echo "FAIL: no tesseravoltix_*.deb in $out"; exit 1; }

packaged=$(dpkg-deb -f "$package" Version)
[ "$packaged" = "$version" ] || fail "the package is version $packaged, the program $version (debian/changelog)"
case "$(basename "$package")" in
  "tesseravoltix_${packaged}_$(dpkg --print-architecture).deb") ;;
  *) fail "the package is named $(basename "$package")" ;;
esac

dpkg-deb -c "$package" | awk '{ print $6 }' >"$out/files"
app=org.tesseravoltix.tesseravoltix
for file in ./usr/games/TESSERAVOLTIX_2DS ./usr/share/applications/$app.desktop \
            ./usr/share/metainfo/$app.metainfo.xml ./usr/share/man/man6/TESSERAVOLTIX_2DS.6.gz \
            ./usr/share/doc/tesseravoltix/copyright; do
  grep -qx "$file" "$out/files" || fail "no $file in the package"
done
for size in 16 32 48 64 128 256; do
  grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/$app.png" "$out/files" || fail "no ${size}x${size} icon in the package"
done

# Every dependency is a runtime library (no -dev package, no build tool).
dpkg-deb -f "$package" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' >"$out/depends"
grep -q '^libsdl2-2.0-0$' "$out/depends" || fail "the package does not depend on SDL2"
grep -q '^libfreetype6$' "$out/depends" || fail "the package does not depend on FreeType"
grep -q '^libpng16-16$' "$out/depends" || fail "the package does not depend on libpng"
grep -q '^libdeflate0$' "$out/depends" || fail "the package does not depend on libdeflate"
# Xlib (libx11-6) for the window's X error handler; SDL2 depends on it too. zlib (zlib1g) for
# the frame digests' CRC-32; libpng depends on it too.
grep -v -E '^(libc6|libgcc-s1|libstdc\+\+6|libsdl2-2\.0-0|libfreetype6|libpng16-16|libdeflate0|libx11-6|zlib1g)$' "$out/depends" |
  while read -r extra; do echo "FAIL: the package depends on $extra"; done | tee "$out/extra"
[ -s "$out/extra" ] && failures=$((failures + 1))

[ "$failures" -eq 0 ] && echo "packaged and checked: $(basename "$package")"
exit "$failures"
