# Starting an Xvfb server, for run-on-xvfb.sh and xvfb-pool.sh (sourced).
#
# xvfb_start <folder> <screen>: starts a server whose files live in <folder>
# and sets xvfb_pid and xvfb_display; answers false, with the server's log on
# stderr, when none would start.
#
# Xvfb writes its display number once it listens. Servers starting at the same
# time can race for one number and the loser exits: start again then. The wait
# is long, for a loaded machine; it ends early when the server exits. The
# screen saver is off: a server may outlive the ten minutes after which it
# would blank the screen.
xvfb_start() {
  local dir=$1 screen=$2 attempt got part
  xvfb_pid="" xvfb_display=""
  for attempt in 1 2 3 4 5; do
    rm -f "$dir/fd"; mkfifo "$dir/fd"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -s 0 3<>"$dir/fd" >"$dir/log" 2>&1 </dev/null &
    xvfb_pid=$!
    exec 4<"$dir/fd"
    # A read that times out keeps what came of the line so far: the number is
    # whole once its line ends.
    got=""
    for _ in $(seq 120); do
      part=""
      if read -r -t 1 part <&4; then
        xvfb_display=$got$part
        break
      fi
      got+=$part
      kill -0 "$xvfb_pid" 2>/dev/null || break
    done
    exec 4<&-
    rm -f "$dir/fd"
    [[ $xvfb_display =~ ^[0-9]+$ ]] && return 0
    xvfb_display=""
    xvfb_stop "$xvfb_pid"
    xvfb_pid=""
  done
  cat "$dir/log" >&2
  return 1
}

# xvfb_alive <pid>: whether <pid> is still an Xvfb server.
xvfb_alive() {
  [ -n "$1" ] && [ "$(cat "/proc/$1/comm" 2>/dev/null)" = Xvfb ]
}

# xvfb_stop <pid>: ends a server, by force when it does not end in five seconds.
xvfb_stop() {
  local pid=$1
  xvfb_alive "$pid" || return 0
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}
