#!/bin/bash
# Builds the tests of the worker threads with ThreadSanitizer in a build folder of
# their own (build/tsan) and runs them: the online monitor's loop, its thread slot
# and its runs against the controller simulator; the I/O module pages' polling
# worker, alone and at the simulator, the fields the pages share with it, and the
# pages themselves on a display (GLib's and GTK's own reports left out by
# tests/common/gui/toolkit.tsan.supp); and the compiles of two projects on two
# threads at once. Extra arguments go to the test programs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DKAVEL_SANITIZE_THREAD=ON -DKAVEL_TESTS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target editor_tests config_tests config_gui_tests ladder_tests \
      kavel_models
cd "$build"
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" ./bin/editor_tests \
  --gtest_filter='MonitorLoop.*:MonitorThreadSlot.*:*MonitorOnSimulator*:*MonitorRefusals*:MonitorCommandsOnSimulator.*' "$@"
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" ./bin/config_tests \
  --gtest_filter='DamDebugThread.*:DamDebugAtSimulator.*:DamShared*' "$@"
TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/common/gui/toolkit.tsan.supp ${TSAN_OPTIONS:-}" \
  "$root/tests/common/gui/run-on-xvfb.sh" ./bin/config_gui_tests --gtest_filter='*Analogue*:*Digital*:*Dam*' "$@"
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" ./bin/ladder_tests \
  --gtest_filter='*AtOnce*:SessionTest.TwoProjectsOnTwoThreads*' "$@"
