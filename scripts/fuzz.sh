#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz and runs each for SECONDS (default 20) from its seed corpus in
# fuzz/corpus/<target>. Inputs the fuzzer finds go to build-fuzz/fuzz-finds,
# never into the committed corpus; a failing input is kept as
# build-fuzz/fuzz-artifacts/<target>-crash-... and makes the script fail after
# every target has had its turn.
#
#   bash scripts/fuzz.sh [SECONDS]
#
# The mutations start from a fixed seed (FUZZ_SEED, default 1), so a short run
# in the test command explores the same inputs each time and fails only for a
# real fault; set FUZZ_SEED=0 for a fresh random seed in long runs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
dir=build-fuzz
# Every fuzz/fuzz_NAME.cpp is a target; fuzz/CMakeLists.txt finds them the same way.
targets=()
for source in fuzz/fuzz_*.cpp; do
  name=${source#fuzz/fuzz_}
  targets+=("${name%.cpp}")
done

cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DNOTALINE_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" --target "${targets[@]/#/fuzz_}"

failed=()
for target in "${targets[@]}"; do
  finds="$dir/fuzz-finds/$target"
  artifacts="$dir/fuzz-artifacts"
  log="$dir/fuzz-$target.log"
  mkdir -p "$finds" "$artifacts"
  echo "fuzz_$target: ${seconds}s"
  # The memory limits make a picture header that claims an enormous size a
  # finding unless the decoder refuses it without allocating.
  if ASAN_OPTIONS=detect_leaks=1 "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=60 -seed="${FUZZ_SEED:-1}" \
      -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "$finds" "fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$log" | sed 's/^/  /'
  else
    failed+=("$target")
    tail -n 40 "$log"
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failures in ${failed[*]}; inputs in $dir/fuzz-artifacts, logs in $dir/fuzz-*.log" >&2
  exit 1
fi
