#!/bin/bash
# Installs what is missing, builds Tessivo and starts it.
set -eu
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIVO_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/app/qt/tessivo "$@"
