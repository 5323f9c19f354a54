#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The power-cut explorer on request: every save on every file system, each
# crash state rebuilt from the recorded writes and flushes and checked
# (tests/powercut/powercut.py says what). CI runs its default sweep through
# ctest (label powercut); --deep goes further: every subset of up to 8 writes
# in flight, a larger sample beyond, and every write torn into 4 KiB pieces.
# Needs root, /dev/fuse and loop devices (it skips, saying why, without them).
#
#   scripts/powercut.sh [--deep] [--control] [EXPLORER OPTIONS]   (see powercut.py --help)
#
# Builds what it needs in build/ first. Crash images go to $NOTALINE_SCRATCH
# (default /var/tmp): a few hundred megabytes, sparse.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -G Ninja
fi
cmake --build build --target notaline-cli notaline-recording-disk notaline-no-flush notaline-description
exec python3 tests/powercut/powercut.py --cli build/src/notaline-cli \
  --daemon build/tests/powercut/notaline-recording-disk --noflush build/tests/powercut/notaline-no-flush.so "$@"
