#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ source file of the project is not formatted as
# .clang-format says (and prints what clang-format would change), or when a
# source file lacks its licence line near the top.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

unlicensed=0
while IFS= read -r -d '' file; do
  if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "check-format: $file: no SPDX-License-Identifier line at the top" >&2
    unlicensed=1
  fi
done < <(git ls-files -z '*.cpp' '*.h' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '*.1' 'data/completions/*' '.ci/run')
exit $unlicensed
