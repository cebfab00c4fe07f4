# virtual_x.sh, sourced by the scripts that play the window on an X server of their own
# (tools/screenshots, bench/exit): `start_virtual_x WIDTHxHEIGHT` starts Xvfb on a free display
# (Xvfb picks it and says which) and exports DISPLAY; `start_window_manager` starts openbox on it;
# `stop_virtual_x` ends both, the window manager first. The pids are in x_server and x_manager.
x_server=
x_manager=

start_virtual_x() {
  local number
  exec {x_fd}< <(exec Xvfb -displayfd 1 -screen 0 "${1}x24" -nolisten tcp -noreset 2>/dev/null)
  x_server=$!
  read -r -u "$x_fd" number
  export DISPLAY=:$number
}

start_window_manager() {
  openbox >/dev/null 2>&1 &
  x_manager=$!
  sleep 1  # openbox takes over the screen
}

stop_virtual_x() {
  if [ -n "$x_manager" ]; then kill "$x_manager" 2>/dev/null; wait "$x_manager" 2>/dev/null; fi
  if [ -n "$x_server" ]; then kill "$x_server" 2>/dev/null; fi
  x_manager=
  x_server=
}
