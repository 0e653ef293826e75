#!/bin/bash
# A pool of Xvfb displays that run-on-xvfb.sh lends to one GUI test at a time,
# so that each test does not start and stop a server of its own:
#
#   xvfb-pool.sh start <folder> <count>   starts <count> servers (1280x1024x24)
#   xvfb-pool.sh stop <folder>            ends them and removes the folder
#
# Run the tests with KAVEL_XVFB_POOL=<folder>. Each server is described by
# <folder>/<n>.display ("<display> <pid> <screen>"); a test holds the lock of
# that file while it runs. A display whose test failed leaves the pool (the
# test may have left keys held), and tests that find no free display start a
# server of their own, as without a pool.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-start.sh"
screen=1280x1024x24

case "${1:-}" in
  start)
    [ $# -eq 3 ] && [[ $3 =~ ^[0-9]+$ ]] || { echo "usage: $0 start <folder> <count>" >&2; exit 2; }
    pool=$2 count=$3
    if ! command -v Xvfb >/dev/null; then
      echo "Xvfb is not installed" >&2
      exit 1
    fi
    mkdir -p "$pool"
    started=0
    for i in $(seq "$count"); do
      mkdir -p "$pool/server$i"
      if xvfb_start "$pool/server$i" "$screen"; then
        echo "$xvfb_display $xvfb_pid $screen" >"$pool/$i.display.new"
        mv "$pool/$i.display.new" "$pool/$i.display"
        started=$((started + 1))
      fi
    done
    [ "$started" -gt 0 ] || { echo "no Xvfb display of the pool started" >&2; exit 1; }
    ;;
  stop)
    [ $# -eq 2 ] || { echo "usage: $0 stop <folder>" >&2; exit 2; }
    pool=$2
    [ -d "$pool" ] || exit 0
    # All are asked to end at once, then waited for.
    pids=()
    for f in "$pool"/*.display; do
      [ -e "$f" ] || continue
      read -r _ pid _ <"$f"
      if xvfb_alive "$pid"; then
        kill "$pid" 2>/dev/null
        pids+=("$pid")
      fi
    done
    for pid in "${pids[@]}"; do
      xvfb_stop "$pid"
    done
    rm -rf "$pool"
    ;;
  *)
    echo "usage: $0 start <folder> <count> | stop <folder>" >&2
    exit 2
    ;;
esac
