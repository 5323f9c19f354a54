#!/usr/bin/env bash
# The whole test suite on a fresh Debian 12 machine, run as root: installs what
# is missing, then builds and runs every test twice, once plainly and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure -j2
}

run_suite build
ASAN_OPTIONS=detect_leaks=1 run_suite build-sanitize -DNOTALINE_SANITIZE=ON -DNOTALINE_BENCHMARKS=OFF

# Each fuzz target briefly, from its seed corpus (scripts/fuzz.sh runs longer on request).
bash scripts/fuzz.sh 20
