#!/usr/bin/env bash
# Builds Quillon (scripts/build.sh) and makes its Debian package with CPack:
# build/quillon_<version>_<architecture>.deb, which installs the program into /usr.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
(cd build && cpack -G DEB)
ls build/quillon_*.deb
