#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ source file of the project is not formatted as
# .clang-format says (and prints what clang-format would change), or when a
# source file lacks its licence line near the top. It reads the files of the
# tree itself, so it works as well in sources unpacked from an archive,
# without git; build folders and fuzzing artifacts are not the project's.
set -euo pipefail
cd "$(dirname "$0")/.."

# The project's files whose names match the patterns given, NUL-separated.
project_files() {
  local patterns=() pattern
  for pattern in "$@"; do
    patterns+=(${patterns:+-o} -path "./$pattern")
  done
  find . \( -path './build*' -o -path './out' -o -path './.git' \) -prune -o \
    -type f \( "${patterns[@]}" \) -print0 | sort -z
}

project_files '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

unlicensed=0
while IFS= read -r -d '' file; do
  if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "check-format: $file: no SPDX-License-Identifier line at the top" >&2
    unlicensed=1
  fi
done < <(project_files '*.cpp' '*.h' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '*.1' 'data/completions/*' '.ci/run')
exit $unlicensed
