#!/bin/bash
# Runs a GUI test program on a display of its own (Xvfb, 1280x1024x24, or the
# screen given in KAVEL_XVFB_SCREEN as WIDTHxHEIGHTxDEPTH): a free display of
# the pool KAVEL_XVFB_POOL names (xvfb-pool.sh) where one has that screen, else
# a server started for this run.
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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-start.sh"
dir=$(mktemp -d)
xpid=""
tpid=""
pooled=""
lockfd=""

# The program's output; stack frames of sanitizer reports, which the GUI test
# programs give by address, get their functions, files and lines.
show_output() {
  [ -f "$dir/out" ] || return 0
  if grep -qE '^ *#[0-9]+ 0x[0-9a-f]+ +\(.+\+0x[0-9a-f]+\) *$' "$dir/out" && command -v python3 >/dev/null &&
     python3 "$here/symbolize_report.py" <"$dir/out" >"$dir/named" 2>/dev/null; then
    cat "$dir/named"
  else
    cat "$dir/out"
  fi
}

finish() {
  if [ -n "$tpid" ]; then
    kill -KILL -- "-$tpid" 2>/dev/null
    show_output
  fi
  if [ -n "$xpid" ]; then
    xvfb_stop "$xpid"
    xpid=""
  fi
  rm -rf "$dir"
}

# A test that failed or was stopped may have left keys or buttons held: its
# display of the pool leaves the pool.
leave_pool() {
  [ -n "$pooled" ] || return 0
  read -r _ pid _ <"$pooled"
  rm -f "$pooled"
  xvfb_stop "$pid"
  pooled=""
}

trap 'kill -TERM -- "-$tpid" 2>/dev/null; finish; leave_pool; exit 124' TERM INT HUP

# A display of the pool (xvfb-pool.sh) with this screen that no other test
# holds; else a server of this test's own.
disp=""
if [ -n "${KAVEL_XVFB_POOL:-}" ] && [ -d "$KAVEL_XVFB_POOL" ]; then
  for f in "$KAVEL_XVFB_POOL"/*.display; do
    [ -e "$f" ] || continue
    exec {lockfd}>"$f.lock"
    if flock -n "$lockfd" && [ -e "$f" ]; then
      read -r n pid scr <"$f"
      if [ "$scr" = "$screen" ] && xvfb_alive "$pid"; then
        disp=$n pooled=$f
        break
      fi
    fi
    exec {lockfd}>&-
    lockfd=""
  done
fi
if [ -z "$disp" ]; then
  if ! xvfb_start "$dir" "$screen"; then
    echo "Xvfb did not start" >&2
    finish; exit 1
  fi
  xpid=$xvfb_pid disp=$xvfb_display
fi
export DISPLAY=":$disp"
# No session bus, no accessibility bus and no settings daemon for the tests.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus"
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory
# Nothing draws with OpenGL: GDK need not load the GL drivers.
export GDK_GL=disable

if [ -n "$lockfd" ]; then
  setsid -w "$@" >"$dir/out" 2>&1 </dev/null {lockfd}>&- &
else
  setsid -w "$@" >"$dir/out" 2>&1 </dev/null &
fi
tpid=$!
wait "$tpid"
rc=$?
finish
[ "$rc" -eq 0 ] || leave_pool
if [ "$rc" -gt 128 ]; then
  echo "$1 ended by signal $((rc - 128)) ($(kill -l $((rc - 128)) 2>/dev/null))" >&2
fi
exit $rc
