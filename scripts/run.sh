#!/usr/bin/env bash
# Installs what is missing, builds, and shows the sample picture's comment.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target notaline-cli
build/src/cli/notaline-cli get data/sample.jpg
