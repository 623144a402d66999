#!/usr/bin/env bash
# Configures and builds Quillon into ./build (the runnable layout is build/Quillon).
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout, so the compiler cache serves any clone or work tree.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"
