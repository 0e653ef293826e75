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
cmake --build "$build"
cd "$build"
# Most tests wait on a display, a line or a peer rather than compute, and every test
# waits for the state it checks, so CTest runs four of them per core.
ctest --output-on-failure --timeout 600 -j "$((jobs * 4))" "$@"
