#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole test suite on a fresh Debian 12 machine, run as root: installs what
# is missing, then builds and runs every test twice, once plainly and once
# under AddressSanitizer and UndefinedBehaviorSanitizer, then fuzzes briefly.
#
#   scripts/test.sh           the whole run, as CI does it
#   scripts/test.sh --quick   one plain build and its tests, for day-to-day work
set -euo pipefail
cd "$(dirname "$0")/.."

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure -j2
}

if [[ ${1:-} == --quick ]]; then
  run_suite build
  exit
fi

bash scripts/install-deps.sh
bash scripts/check-format.sh
run_suite build
ASAN_OPTIONS=detect_leaks=1 run_suite build-sanitize -DNOTALINE_SANITIZE=ON

# Each fuzz target briefly, from its seed corpus (scripts/fuzz.sh runs longer on request).
bash scripts/fuzz.sh 20
