#!/bin/sh
# The whole program in a window under a virtual X server for a few frames; 77 = skipped (no Xvfb).
program="$1"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run and Xvfb are not installed (Debian packages xvfb and xauth; \`make test\` installs them)"
  exit 77
fi
# In sanitizer builds: the GL driver and D-Bus that SDL loads keep memory to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
card=$(mktemp -d) || exit 1
trap 'rm -rf "$card"' EXIT
SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1024x1024x24" "$program" --frames 5 --fps 0 --sdmc "$card" \
  --config-dir "$card/config"
