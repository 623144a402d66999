#!/usr/bin/env bash
# Sets up the machine, builds Quillon and runs every test through CTest, without a display:
# windows on Qt's offscreen platform, sound on SDL's dummy driver.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The code keeps the repository's format.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
cd build
ctest --output-on-failure --parallel "$(nproc)" "$@"
