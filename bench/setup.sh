#!/usr/bin/env bash
# Installs the peers bench/speed.py compares with. Benchmarks only: the build, the tests and CI
# need none of this.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
    ffmpeg parallel lame flac opus-tools mediainfo time python3
