#!/usr/bin/env bash
# take-window-screenshots.sh PROGRAM OUT_DIR [openbox]: plays the window program on a 1366 x 768
# Xvfb of its own (under openbox when asked) and keeps what the X screen shows at the
# moments a new player meets: the first window (and its "F1: how to play" notice), the F1 help's two pages
# (how to play, the keys), the game after Escape closed the help, the F12
# notice, the stylus pointer driven by keys, the question Escape asks before quitting, and a restart after
# the layout was changed. Every picture is
# the whole X screen (ImageMagick's import), so the window's place and its title bar show too.
# Needs what `make test` installs (Xvfb, xdotool, ImageMagick, openbox); everything runs in a scratch HOME,
# so the player's own settings, keys and progress are neither read nor touched.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: tools/screenshots/take-window-screenshots.sh PROGRAM OUT_DIR [openbox]" >&2
  exit 2
fi
program=$(realpath "$1")
out=$(realpath -m "$2")
window_manager=${3:-}
mkdir -p "$out"

scratch=$(mktemp -d)
. "$(dirname "$0")/../virtual_x.sh"
stop_game() { # ends the game and waits, so that it never outlives the X server it talks to
  [ -n "${game_pid:-}" ] || return 0
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
}
trap 'stop_game; stop_virtual_x; rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_PICTURES_DIR=$scratch/pictures

start_virtual_x 1366x768
case $window_manager in
  '') ;;
  openbox) start_window_manager ;;
  *) echo "take-window-screenshots.sh: the window manager is openbox or none, not '$window_manager'" >&2; exit 2 ;;
esac

shot() { # NAME: the whole X screen as OUT_DIR/NAME.png
  sleep 0.4
  import -window root "$out/$1.png"
  echo "$out/$1.png"
}
start_game() {
  "$program" --seed 7 "$@" 2>>"$out/stderr.txt" &
  game_pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window appeared" >&2; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.5
}
keys() { xdotool key --delay 120 "$@"; }

: >"$out/stderr.txt"
start_game
shot 1-first-window
keys F1
shot 2-help-how-to-play
keys F1
shot 9-help-keys
keys Escape
shot 3-help-closed-by-escape
keys F12
shot 4-f12-notice
keys a  # opens the first picture
keys --delay 30 g g g g g g g g g g g g  # the pointer keys move the stylus pointer down the board
xdotool keydown space  # Space holds the stylus at the pointer: a column is picked up ...
xdotool key --delay 30 h h h h h h h h h h h h h h h h h h h h  # ... and dragged right
shot 5-stylus-pointer-drag
xdotool keyup space
keys Escape
shot 8-quit-question
keys q  # any other key plays on
keys F10
sleep 0.5
stop_game
start_game
shot 6-restart-keeps-layout
xdotool getwindowgeometry "$window" >"$out/window-geometry.txt"
