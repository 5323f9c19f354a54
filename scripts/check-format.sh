#!/usr/bin/env bash
# Fails when a C++ source file of the project is not formatted as
# .clang-format says; prints what clang-format would change.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
