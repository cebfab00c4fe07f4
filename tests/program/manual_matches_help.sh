#!/bin/sh
# manual_matches_help.sh PROGRAM MANUAL_PAGE: every option that --help lists is in the manual
# page, and the manual page has none that --help leaves out.
set -u
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
# An ARM program runs through the emulator TESSERAVOLTIX_ARM_EMULATOR names (tools/arm/run.sh).
"$(dirname "$0")/../../tools/arm/run.sh" "$1" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort >"$scratch/help"
sed -n 's/^\.BI\{0,1\} \(\\-\\-[a-z\\-]*\).*/\1/p' "$2" | sed 's/\\-/-/g' | sort >"$scratch/manual"
[ -s "$scratch/help" ] || { echo "FAIL: --help lists no option"; exit 1; }
if ! diff -u "$scratch/help" "$scratch/manual"; then
  echo "FAIL: the options of --help (-) and of the manual page (+) differ"
  exit 1
fi
