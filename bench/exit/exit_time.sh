#!/bin/bash
# The time from the Escape that answers the quit question (the first Escape asks; both sent by
# xdotool, as a player's keys) to the window program's exit, under a
# virtual X server of its own, with and without a window manager (openbox), with 0 and with 8
# virtual pads; and from closing the window (openbox's Alt+F4) to the exit. Usage: bench/exit/exit_time.sh [PROGRAM] [RUNS]  (default build/TESSERAVOLTIX_2DS, 10)
# Needs xvfb, xdotool, openbox and gcc (make test installs them). Prints one line per case:
# the median, the slowest and every run in milliseconds.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/TESSERAVOLTIX_2DS}")
runs=${2:-10}
[ -f "$program" ] && [ -x "$program" ] || { echo "exit_time.sh: $program is not a program" >&2; exit 2; }
case $runs in '' | *[!0-9]* | 0) echo "exit_time.sh: RUNS must be a whole number above 0, not '$runs'" >&2; exit 2 ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -shared -fPIC -O2 -o "$work/virtual_pads.so" "$here/virtual_pads.c" $(pkg-config --cflags --libs sdl2) -ldl

. "$here/../../tools/virtual_x.sh"
start_virtual_x 1600x1200

stop_all() {
    stop_virtual_x
    rm -rf "$work"
}
trap stop_all EXIT

one_run() {  # PADS KEY: prints the milliseconds from the key to the exit (Escape asks first)
    local card="$work/card-$RANDOM"
    mkdir -p "$card"
    VIRTUAL_PADS=$1 LD_PRELOAD="$work/virtual_pads.so" \
        "$program" --sdmc "$card" --config-dir "$card/config" 2>"$card/err" &
    local game=$!
    local window
    window=$(timeout 20 xdotool search --sync --name '^TESSERAVOLTIX$' | head -1)
    sleep 1  # playing
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    local pads
    pads=$(grep -c '^gamepad:' "$card/err" || true)
    [ "$pads" = "$1" ] || { echo "expected $1 pads, the program saw $pads" >&2; exit 1; }
    if [ "$2" = Escape ]; then xdotool key Escape; fi  # the question, which the timed Escape answers
    local start end
    start=$(date +%s%N)
    xdotool key "$2"
    wait "$game"
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
    rm -rf "$card"
}

report() {  # NAME PADS [KEY]
    local times=()
    for _ in $(seq "$runs"); do times+=("$(one_run "$2" "${3:-Escape}")"); done
    local sorted
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    local median slowest
    median=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
    slowest=$(echo "$sorted" | tail -1)
    echo "$1, $2 pads: median $median ms, slowest $slowest ms (runs: ${times[*]})"
}

report "no window manager" 0
report "no window manager" 8
start_window_manager
report "openbox" 0
report "openbox" 8
report "openbox, the window closed (Alt+F4)" 8 alt+F4
