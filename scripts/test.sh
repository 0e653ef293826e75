#!/bin/bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
# GUI tests run on displays of their own (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
build=build/test
# Paths below the checkout enter the compiler cache relative to it, so every clone
# (CI's among them) reuses what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DKAVEL_SANITIZE=ON -DKAVEL_TESTS=ON >/dev/null
# One compile per core: more only share the cores and the memory.
cmake --build "$build" -j "$jobs"
cd "$build"
# Most tests wait on a display, a line or a peer rather than compute, and every test
# waits for the state it checks, so CTest runs four of them per core.
# The GUI tests borrow their displays from a pool started once, one for each test
# that can run at a time, instead of each starting a server of its own.
pool=$PWD/xvfb-pool
pool_script=$OLDPWD/tests/common/gui/xvfb-pool.sh
trap 'bash "$pool_script" stop "$pool"' EXIT
bash "$pool_script" start "$pool" "$((jobs * 4))" || echo "no display pool: each GUI test starts its own" >&2
KAVEL_XVFB_POOL=$pool ctest --output-on-failure --timeout 600 -j "$((jobs * 4))" "$@"
