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

# Every header that a source or a document names as folder/Name.h exists, so
# that what the comments and the docs point to stays true. Read from the
# files alone, so that it works outside a git checkout too.
dangling=0
headers=$(find src tests fuzz bench -name '*.h' | sed 's|^[a-z]*/||')
while IFS= read -r named; do
  if ! grep -qE "(^|/)${named}\$" <<<"$headers"; then
    echo "check-format: $named is named in src/ or docs/ but does not exist" >&2
    dangling=1
  fi
done < <(grep -rhoE '\b[a-z]+/[A-Z][A-Za-z0-9]*\.h\b' src docs | sort -u)
exit $((unlicensed | dangling))
