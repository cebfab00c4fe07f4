#!/usr/bin/env bash
# dump-frame.sh NAME FRAME OUT PROGRAM: plays tests/corpus/NAME.script with PROGRAM as check.sh
# does and writes frame FRAME, both screens, as OUT/frame-NNNNNN.png. With two builds (the one
# the digests were made by and the one that differs) it shows a changed frame side by side. An
# ARM PROGRAM runs through the emulator TESSERAVOLTIX_ARM_EMULATOR names (tools/arm/run.sh).
set -euo pipefail
corpus=$(cd "$(dirname "$0")" && pwd)
if [[ $# -ne 4 ]]; then
  echo "usage: dump-frame.sh NAME FRAME OUT PROGRAM" >&2
  exit 2
fi
name=$1 frame=$2 out=$3 program=$4
sdmc=$(mktemp -d)
trap 'rm -rf "$sdmc"' EXIT
"$corpus/../../tools/arm/run.sh" "$program" --headless --input "$corpus/$name.script" --sdmc "$sdmc" \
  --dump "$out" --dump-frames "$frame"
printf '%s/frame-%06d.png\n' "$out" "$frame"
