#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole collections, timed as whole processes: on a generated tree of 10,000
# small JPEGs in 100 folders, `notaline-cli get -r --json` beside exiftool and
# beside a read floor (find + head -c 4096 of every file), and `import` of a
# table that changes every comment beside exiftool -json= and beside the
# durable copy floor (cp -r + sync -f). Then the peak memory of get, set and
# import on a tenth of the tree and on all of it.
#
#   bench/collections.sh [PATH-TO-notaline-cli]      (default: build/src/notaline-cli)
#
# NOTALINE_BENCH_DIR picks the folder for the tree (default /var/tmp); it must
# be on a real disk, not tmpfs, or the flushes cost nothing. RUNS sets the
# timed runs of our commands and the floors (default 10); exiftool, which
# takes minutes here, runs twice.
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath "${1:-build/src/notaline-cli}")
[[ -x $cli ]] || { echo "collections: build notaline-cli first ($cli)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "collections: hyperfine is needed" >&2; exit 1; }
runs=${RUNS:-10}
work=$(mktemp -d "${NOTALINE_BENCH_DIR:-/var/tmp}/notaline-collections-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# --- the tree --------------------------------------------------------------

# One small photo (160 x 120, about 1 KB) with a comment, hard-copied into
# every place: a loop of cp would start 10,000 processes.
convert -size 160x120 gradient:navy-orange -quality 85 -set comment "first comment" small.jpg
python3 - <<'PY'
import os, shutil
for folder in range(100):
    path = f"tree/{folder:02d}"
    os.makedirs(path)
    for photo in range(100):
        shutil.copyfile("small.jpg", f"{path}/IMG_{photo:04d}.jpg")
PY
echo "tree: $(find tree -name '*.jpg' | wc -l) photos in $(find tree -mindepth 1 -type d | wc -l) folders"

# Two tables that differ in every comment; each import runs after the other
# one, so that every file changes.
"$cli" get -r --json tree >first.json
sed 's/"Comment": "first comment"/"Comment": "second comment"/' first.json >second.json

# --- time ------------------------------------------------------------------

echo "== get -r --json"
commands=("$cli get -r --json tree" "find tree -type f -exec head -c 4096 {} +")
hyperfine -N -w 2 -r "$runs" --output=null "${commands[@]}"
if command -v exiftool >/dev/null; then
  hyperfine -N -r 2 --output=null "exiftool -r -json -Comment tree"
fi

echo "== import of a table that changes every comment"
hyperfine -N -r "$runs" --prepare "$cli import first.json" "$cli import second.json"
hyperfine -r "$runs" --prepare "rm -rf copy" "cp -r tree copy && sync -f copy"
rm -rf copy
if command -v exiftool >/dev/null; then
  hyperfine -N -r 2 --prepare "$cli import first.json" "exiftool -q -overwrite_original -r -json=second.json tree"
fi

# --- memory ----------------------------------------------------------------

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
"$cli" get --json tree/0*/*.jpg >tenth.json
echo "== peak memory (KB), a tenth of the tree / all of it"
echo "get -r --json: $(peak "$cli" get -r --json tree/0*) / $(peak "$cli" get -r --json tree)"
echo "set -r:        $(peak "$cli" set -r --text mem tree/0*) / $(peak "$cli" set -r --text mem tree)"
echo "import:        $(peak "$cli" import tenth.json) / $(peak "$cli" import first.json)"
