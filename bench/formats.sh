#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times set --description over 500 PNG and 500 WebP photos beside 500 JPEG
# photos of the same picture and tags, and exiftool writing MWG:Description
# over each folder in one run, as whole processes with hyperfine.
#
#   bench/formats.sh [PATH-TO-notaline-cli]      (default: build/src/notaline-cli)
#
# NOTALINE_BENCH_DIR picks the folder for the files (default /var/tmp); RUNS
# the timed runs of each command (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/src/notaline-cli}")
[[ -x $cli ]] || { echo "formats: build notaline-cli first ($cli)" >&2; exit 1; }
runs=${RUNS:-5}
work=$(mktemp -d "${NOTALINE_BENCH_DIR:-/var/tmp}/notaline-formats-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

convert -size 320x240 gradient:navy-orange -quality 85 photo.jpg
convert -size 320x240 gradient:navy-orange photo.png
cwebp -quiet -q 85 photo.png -o photo.webp
for photo in photo.jpg photo.png photo.webp; do
  exiftool -q -overwrite_original -Make=Canon '-Model=Canon EOS 5D' -Artist=Someone \
    '-DateTimeOriginal=2020:01:02 03:04:05' '-XMP-dc:Title=A title' \
    '-XMP-dc:Description=An older description' "$photo"
done
for format in jpg png webp; do
  mkdir "$format"
  for f in $(seq -w 0 499); do cp "photo.$format" "$format/$f.$format"; done
done
sync

# A new text every run, so that every run rewrites every photo's fields.
set_description() { echo "exec $cli set --text \"\$(date +%N)\" --description -r $1"; }
for format in png webp; do
  echo "== set --description of 500 $format photos, against 500 jpg"
  hyperfine -r "$runs" "$(set_description "$format")" "$(set_description jpg)"
done
for format in jpg png webp; do
  echo "== exiftool -MWG:Description= over 500 $format photos"
  hyperfine -r 1 -w 0 "exiftool -q -overwrite_original -r -MWG:Description=new $format"
done
