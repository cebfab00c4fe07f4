#!/usr/bin/env bash
# check.sh [--renew] [--window] NAME PROGRAM: plays tests/corpus/NAME.script with PROGRAM --headless
# (with --window: in its window on an Xvfb of its own, unpaced) from a first start (an empty SD
# folder) and compares the digests of every frame's two screens with
# NAME.digests, and the progress file it leaves with NAME.sav. A difference names the first frame
# and screen that differ and gives the command that dumps that frame as a PNG. An ARM PROGRAM runs
# through the emulator TESSERAVOLTIX_ARM_EMULATOR names (tools/arm/run.sh).
# --renew writes NAME.digests and NAME.sav from this PROGRAM instead: only after an intended
# change whose frames were looked at (HACKING.md, "The corpus").
# Exit status 0 when all is equal (or renewed), 1 otherwise, 2 for a bad command line, 77 (skipped,
# saying why) for --window without xvfb-run.
set -euo pipefail
corpus=$(cd "$(dirname "$0")" && pwd)
run=$corpus/../../tools/arm/run.sh

renew=0
window=0
while [[ ${1:-} == --* ]]; do
  case $1 in
    --renew) renew=1 ;;
    --window) window=1 ;;
    *) echo "check.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
if [[ $# -ne 2 ]]; then
  echo "usage: check.sh [--renew] [--window] NAME PROGRAM" >&2
  exit 2
fi
name=$1
program=$2
script=$corpus/$name.script
[[ -f $script ]] || { echo "check.sh: no $script" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sdmc"
host=(--headless)
launcher=()
if [[ $window -eq 1 ]]; then
  if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
    echo "SKIPPED: the window's corpus check needs xvfb-run and Xvfb (Debian packages xvfb and xauth; \`make test\` installs them)"
    exit 77
  fi
  # Its own X server, no kept settings or keys of the player's, no pacing.
  mkdir "$work/config"
  export SDL_VIDEODRIVER=x11
  host=(--fps 0 --scale 1 --config-dir "$work/config")
  launcher=(xvfb-run -a -s "-screen 0 1024x1024x24")
fi
status=0
"${launcher[@]}" "$run" "$program" "${host[@]}" --input "$script" --sdmc "$work/sdmc" --digests "$work/digests" \
  >"$work/out" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
  echo "corpus $name: the program ended with status $status:" >&2
  cat "$work/out" >&2
  exit 1
fi
progress=$work/sdmc/TESSERAVOLTIX_2DS.sav

if [[ $renew -eq 1 ]]; then
  cp "$work/digests" "$corpus/$name.digests"
  cp "$progress" "$corpus/$name.sav"
  echo "corpus $name: renewed, $(wc -l <"$work/digests") frames"
  exit 0
fi

failures=0
if ! cmp -s "$work/digests" "$corpus/$name.digests"; then
  failures=1
  # The first line that differs, or the first one that only one of them has.
  read -r frame expected_top expected_bottom actual_top actual_bottom < <(
    paste -d ' ' "$corpus/$name.digests" "$work/digests" | awk '
      { if ($1 != $4 || $2 != $5 || $3 != $6) { print ($1 != "" ? $1 : $4), $2, $3, $5, $6; exit } }')
  if [[ -z $expected_top ]]; then
    where="the run has more frames than the $(wc -l <"$corpus/$name.digests") expected"
  elif [[ -z $actual_top ]]; then
    where="the run ended after $(wc -l <"$work/digests") frames, before this one"
  elif [[ $expected_top != "$actual_top" && $expected_bottom != "$actual_bottom" ]]; then
    where="both screens differ"
  elif [[ $expected_top != "$actual_top" ]]; then
    where="the top screen differs ($expected_top expected, $actual_top now)"
  else
    where="the bottom screen differs ($expected_bottom expected, $actual_bottom now)"
  fi
  echo "corpus $name: frame $frame is the first that differs: $where" >&2
  echo "  dump it as a PNG (both screens):  tests/corpus/dump-frame.sh $name $frame OUT $program" >&2
  echo "  and as expected, with the build the digests were made by (x86-64, the commit before):" \
    "tests/corpus/dump-frame.sh $name $frame OUT-expected OTHER-BUILD/TESSERAVOLTIX_2DS" >&2
fi
if ! cmp -s "$progress" "$corpus/$name.sav"; then
  failures=1
  echo "corpus $name: the progress file differs from $name.sav:" >&2
  diff <(od -An -tu1 -w18 -v "$corpus/$name.sav") <(od -An -tu1 -w18 -v "$progress") >&2 || true
fi
[[ $failures -eq 0 ]] && echo "corpus $name: $(wc -l <"$work/digests") frames equal, progress equal"
exit "$failures"
