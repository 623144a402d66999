#!/usr/bin/env bash
# Sets up the machine, builds Quillon and starts it from the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/Quillon/quillon "$@"
