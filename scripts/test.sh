#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole test suite on a fresh Debian 12 machine, run as root: installs what
# is missing, then builds and runs every test twice, once plainly and once
# under AddressSanitizer and UndefinedBehaviorSanitizer, then fuzzes briefly.
#
#   scripts/test.sh           the whole run, as CI does it
#   scripts/test.sh --quick   one plain build and its tests, for day-to-day work
#                             (without the power-cut explorer: scripts/powercut.sh)
#
# /tmp is a folder of the disk on some systems and a tmpfs on others (Debian
# 13, Fedora, Arch), which lists a folder in another order and keeps other
# attributes: the tests that write files run a second time with their
# temporary files on a tmpfs.
set -euo pipefail
cd "$(dirname "$0")/.."

# The power-cut explorer (label powercut) mounts and checks hundreds of
# crash states: it runs alone after the plain suite, never beside other tests
# nor in the sanitizer's build (tests/powercut/CMakeLists.txt says why).
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure -j2 -LE powercut
}

# The tests of the folders that write files, again with TMPDIR on a tmpfs
# mounted for the run and unmounted whatever happens.
run_on_tmpfs() {
  local dir=$1 tmp status=0
  if [[ $(id -u) -ne 0 ]]; then
    echo "test.sh: not root: the run with TMPDIR on a tmpfs is skipped" >&2
    return
  fi
  tmp=$(mktemp -d /var/tmp/notaline-tmpfs.XXXXXX)
  mount -t tmpfs -o size=4g,mode=1777 notaline-test "$tmp"
  TMPDIR=$tmp ctest --test-dir "$dir" --output-on-failure -j2 -L '^(cli|filesystems|robust|save)$' || status=$?
  umount "$tmp"
  rmdir "$tmp"
  return "$status"
}

if [[ ${1:-} == --quick ]]; then
  run_suite build
  exit
fi

bash scripts/install-deps.sh
bash scripts/check-format.sh
run_suite build
run_on_tmpfs build
ctest --test-dir build --output-on-failure -L powercut
ASAN_OPTIONS=detect_leaks=1 run_suite build-sanitize -DNOTALINE_SANITIZE=ON

# Each fuzz target briefly, from its seed corpus (scripts/fuzz.sh runs longer on request).
bash scripts/fuzz.sh 20
