#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times HEIC beside JPEG, as whole processes with hyperfine:
# `get --captions -r --json` over a tree of 10,000 HEIC photos against the
# same over 10,000 JPEG photos, and `set --description` of 500 HEIC photos in
# one folder against 500 JPEG photos, beside exiftool doing the same to the
# HEIC photos in one run. Both photos hold the same picture (320x240) and the
# same EXIF and XMP: the HEIC is made from the JPEG by heif-enc, which carries
# its EXIF over, and exiftool adds the same XMP to both.
#
#   bench/heif.sh [PATH-TO-notaline-cli]      (default: build/src/notaline-cli)
#
# NOTALINE_BENCH_DIR picks the folder for the files (default /var/tmp); RUNS
# the timed runs of each command (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/src/notaline-cli}")
[[ -x $cli ]] || { echo "heif: build notaline-cli first ($cli)" >&2; exit 1; }
runs=${RUNS:-5}
work=$(mktemp -d "${NOTALINE_BENCH_DIR:-/var/tmp}/notaline-heif-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

convert -size 320x240 gradient:navy-orange -quality 85 photo.jpg
exiftool -q -overwrite_original -Make=Apple '-Model=iPhone 15' -Artist=Someone \
  '-DateTimeOriginal=2024:05:06 07:08:09' -ISO=200 -GPSLatitude=48.1 -GPSLatitudeRef=N photo.jpg
heif-enc -q 60 photo.jpg -o photo.heic >/dev/null
exiftool -q -overwrite_original '-XMP-dc:Title=A title' '-XMP-dc:Description=An older description' \
  photo.jpg photo.heic
echo "photos: $(stat -c %s photo.jpg) bytes JPEG, $(stat -c %s photo.heic) bytes HEIC"

for kind in jpg heic; do
  for d in $(seq -w 0 99); do
    mkdir -p "tree-$kind/$d"
    for f in $(seq -w 0 99); do cp "photo.$kind" "tree-$kind/$d/$f.$kind"; done
  done
  mkdir "folder-$kind"
  for f in $(seq -w 0 499); do cp "photo.$kind" "folder-$kind/$f.$kind"; done
done
sync

echo "== get --captions -r --json over 10,000 HEIC photos, against 10,000 JPEG photos"
hyperfine -r "$runs" "$cli get --captions -r --json tree-heic" "$cli get --captions -r --json tree-jpg"
echo "== exiftool -json -MWG:Description over the HEIC tree"
hyperfine -r 1 "exiftool -q -r -json -use MWG -MWG:Description tree-heic"

echo "== set --description of 500 HEIC photos, against 500 JPEG photos"
# A new text every run, so that every run rewrites every photo's fields.
hyperfine -r "$runs" "$cli set --text \"\$(date +%N)\" --description -r folder-heic" \
  "$cli set --text \"\$(date +%N)\" --description -r folder-jpg"
echo "== exiftool -MWG:Description= of the same 500 HEIC photos"
hyperfine -r 1 "exiftool -q -overwrite_original -use MWG -MWG:Description=Caption-C folder-heic"
