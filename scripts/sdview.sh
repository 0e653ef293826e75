#!/bin/bash
# Installs what is missing, builds KavelSdView and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVEL_TESTS=OFF >/dev/null
cmake --build "$build" --target KavelSdView
exec "$build/bin/KavelSdView" "$@"
