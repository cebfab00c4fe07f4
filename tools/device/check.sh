#!/usr/bin/env bash
# check.sh [BUILD]: compiles the game module (source/*.cpp) for the handheld's processor and C
# library, as strict C++11 and as GNU C++11, against the kit headers of platform/include and
# newlib only (no host header, no forced header), then checks that the objects need nothing but
# the kits' functions, the game's own symbols, the embedded assets and the C library functions
# listed below. Prints the module's sizes. BUILD (default build) is a configured build folder:
# the picture data the game includes is compiled there. Exit status 0 when all is well, 1 with
# each problem named, 77 (skipped, with the reason) when the cross tools or the picture data
# are missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
target=arm-none-eabi
for tool in g++ nm size; do
  if ! command -v "$target-$tool" >/dev/null; then
    echo "device-check: skipped: $target-$tool is missing (make device-check installs gcc-arm-none-eabi and libnewlib-arm-none-eabi)" >&2
    exit 77
  fi
done
level_data=$build/assets/level_data.inc
if [[ ! -f $level_data ]]; then
  echo "device-check: skipped: $level_data is missing; build the level_data target in $build first" >&2
  exit 77
fi

flags=(-mcpu=mpcore -mfloat-abi=hard -mtp=soft -O2 -fno-rtti -fno-exceptions -Wall -Wextra -Werror
       -Iplatform/include -Isource -I"$(dirname "$level_data")")

# What the game may take from the C library (and the compiler's ARM helpers). Anything else that
# the objects need and that neither the kits nor the game define fails the check.
c_library=(fopen fread fwrite fclose ferror rename remove fprintf strerror __errno _impure_ptr srand rand
           memcpy memset __aeabi_idiv __aeabi_idivmod __aeabi_uidiv __aeabi_uidivmod)
# The embedded assets, linked in from assets/ on the device as here.
assets=(MiniSet2_ttf MiniSet2_ttf_size PALETTE_img)
# The kits' functions: every sf2d_, sftd_, hid, apt and os function their headers declare.
mapfile -t kits < <(grep -hoE '\b(sf2d_|sftd_|hid|apt|os)[A-Za-z0-9_]*[[:space:]]*\(' platform/include/*.h |
                    tr -d '( \t' | sort -u)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for standard in c++11 gnu++11; do
  objects=()
  for source in source/*.cpp; do
    object=$work/$standard-$(basename "$source" .cpp).o
    "$target-g++" -std="$standard" "${flags[@]}" -c "$source" -o "$object" || { status=1; continue; }
    objects+=("$object")
  done
  [[ ${#objects[@]} -eq 0 ]] && continue
  "$target-nm" --defined-only --format=posix "${objects[@]}" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' |
    sort -u >"$work/defined"
  printf '%s\n' "${c_library[@]}" "${assets[@]}" "${kits[@]}" | cat - "$work/defined" | sort -u >"$work/allowed"
  "$target-nm" -u --format=posix "${objects[@]}" | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' | sort -u >"$work/needed"
  unexpected=$(comm -23 "$work/needed" "$work/allowed")
  if [[ -n $unexpected ]]; then
    echo "device-check: with -std=$standard the game module needs symbols outside the kits and the C library list:" >&2
    echo "$unexpected" | sed 's/^/  /' >&2
    status=1
  fi
  if [[ $standard == gnu++11 && $status -eq 0 ]]; then
    echo "device-check: the game module for the handheld (-std=$standard; text, data, bss in bytes):"
    "$target-size" -t "${objects[@]}" | sed "s|$work/$standard-||"
  fi
done
[[ $status -eq 0 ]] && echo "device-check: passed (-std=c++11 and -std=gnu++11)"
exit "$status"
