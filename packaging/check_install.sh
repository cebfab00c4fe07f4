#!/bin/sh
# check_install.sh CMAKE BUILD_DIR APP_ID: installs the build into a scratch DESTDIR and checks that
# the program, the menu entry, the icons and the AppStream file land where desktops look for them.
set -u
cmake="$1"
build="$2"
app_id="$3"
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >"$root/install.log" 2>&1 || {
  cat "$root/install.log"; echo "FAIL: cmake --install"; exit 1; }
share="$root/usr/share"

# An ARM program runs through the emulator TESSERAVOLTIX_ARM_EMULATOR names (tools/arm/run.sh).
run="$(dirname "$0")/../tools/arm/run.sh"
program="$root/usr/bin/TESSERAVOLTIX_2DS"
[ -x "$program" ] || fail "no program in bin"
"$run" "$program" --version | grep -q '^TESSERAVOLTIX_2DS ' || fail "the installed program does not run"

desktop="$share/applications/$app_id.desktop"
if [ -f "$desktop" ]; then
  grep -qx "Exec=TESSERAVOLTIX_2DS" "$desktop" || fail "the menu entry does not start the program"
  grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry names another icon"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
  else
    echo "note: desktop-file-validate (Debian package desktop-file-utils) is missing; entry not validated"
  fi
else
  fail "no $app_id.desktop in share/applications"
fi

metainfo="$share/metainfo/$app_id.metainfo.xml"
if [ -f "$metainfo" ]; then
  if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$metainfo" >"$root/appstream.log" 2>&1 || {
      cat "$root/appstream.log"; fail "appstreamcli validate"; }
  else
    echo "note: appstreamcli (Debian package appstream) is missing; metainfo not validated"
  fi
else
  fail "no $app_id.metainfo.xml in share/metainfo"
fi

[ -s "$share/man/man6/TESSERAVOLTIX_2DS.6" ] || fail "no manual page in share/man/man6"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_word() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
for size in 16 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [ ! -f "$icon" ]; then fail "no ${size}x${size} icon"; continue; fi
  [ "$(od -An -c -j1 -N3 "$icon" | tr -d ' ')" = "PNG" ] || fail "the ${size}x${size} icon is no PNG"
  [ "$(png_word "$icon" 16)x$(png_word "$icon" 20)" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon is $(png_word "$icon" 16)x$(png_word "$icon" 20)"
done

[ "$failures" -eq 0 ] && echo "installed and checked: bin, applications, icons/hicolor, metainfo"
exit "$failures"
