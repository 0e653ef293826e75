#!/bin/bash
# Runs a GUI test program on a display of its own (Xvfb, 1280x1024x24, or the
# screen given in KAVEL_XVFB_SCREEN as WIDTHxHEIGHTxDEPTH).
# Listing the tests needs no display.
# The program's output goes through a file and the program runs in a session
# of its own, so that nothing it leaves behind can hold CTest's output pipe
# open after it has ended; what it leaves behind is killed.
set -u
for a in "$@"; do
  if [ "$a" = "--gtest_list_tests" ]; then exec "$@"; fi
done
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed" >&2
  exit 1
fi
screen=${KAVEL_XVFB_SCREEN:-1280x1024x24}
if ! [[ $screen =~ ^[0-9]+x[0-9]+x[0-9]+$ ]]; then
  echo "KAVEL_XVFB_SCREEN must look like 1280x1024x24, not \"$screen\"" >&2
  exit 1
fi
dir=$(mktemp -d)
xpid=""
tpid=""

stop_display() {
  [ -n "$xpid" ] || return 0
  kill "$xpid" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  xpid=""
}

finish() {
  if [ -n "$tpid" ]; then
    kill -KILL -- "-$tpid" 2>/dev/null
    cat "$dir/out" 2>/dev/null
  fi
  stop_display
  rm -rf "$dir"
}

trap 'kill -TERM -- "-$tpid" 2>/dev/null; finish; exit 124' TERM INT HUP

# Xvfb writes its display number once it listens. Servers starting at the same
# time can race for one number and the loser exits: start again then. The wait
# is long, for a loaded machine; it ends early when the server exits.
disp=""
for attempt in 1 2 3 4 5; do
  rm -f "$dir/fd"; mkfifo "$dir/fd"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3<>"$dir/fd" >"$dir/log" 2>&1 </dev/null &
  xpid=$!
  exec 4<"$dir/fd"
  # A read that times out keeps what came of the line so far: the number is
  # whole once its line ends.
  got=""
  for _ in $(seq 120); do
    part=""
    if read -r -t 1 part <&4; then
      disp=$got$part
      break
    fi
    got+=$part
    kill -0 "$xpid" 2>/dev/null || break
  done
  exec 4<&-
  [[ $disp =~ ^[0-9]+$ ]] && break
  disp=""
  stop_display
done
if [ -z "$disp" ]; then
  echo "Xvfb did not start:" >&2; cat "$dir/log" >&2
  finish; exit 1
fi
export DISPLAY=":$disp"
# No session bus, no accessibility bus and no settings daemon for the tests.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus"
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory

setsid -w "$@" >"$dir/out" 2>&1 </dev/null &
tpid=$!
wait "$tpid"
rc=$?
finish
if [ "$rc" -gt 128 ]; then
  echo "$1 ended by signal $((rc - 128)) ($(kill -l $((rc - 128)) 2>/dev/null))" >&2
fi
exit $rc
