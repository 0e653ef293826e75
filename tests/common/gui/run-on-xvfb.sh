#!/bin/bash
# Runs a GUI test program on a display of its own (Xvfb, 1280x1024x24).
# Listing the tests needs no display.
set -u
for a in "$@"; do
  if [ "$a" = "--gtest_list_tests" ]; then exec "$@"; fi
done
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed" >&2
  exit 1
fi
dir=$(mktemp -d)
mkfifo "$dir/fd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/fd" 2>"$dir/log" &
xpid=$!
disp=""
read -r -t 20 disp <"$dir/fd"
if [ -z "$disp" ]; then
  echo "Xvfb did not start:" >&2; cat "$dir/log" >&2
  kill $xpid 2>/dev/null; rm -rf "$dir"; exit 1
fi
export DISPLAY=":$disp"
"$@"
rc=$?
kill $xpid 2>/dev/null
wait $xpid 2>/dev/null
rm -rf "$dir"
exit $rc
