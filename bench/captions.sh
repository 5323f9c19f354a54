#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times what the captions cost, as whole processes with farm-bench (or
# hyperfine): `get --captions -r --json` against `get -r --json` over a tree
# of 10,000 photos, and `set --description` against `set` over 500 photos in
# one folder, beside exiftool writing MWG:Description. Each photo is a small
# camera-like JPEG of about 20 KB: EXIF with a Canon MakerNote and a
# thumbnail, XMP, IPTC with its digest, and a comment.
#
#   bench/captions.sh [PATH-TO-notaline-cli]      (default: build/src/notaline-cli)
#
# NOTALINE_BENCH_DIR picks the folder for the files (default /var/tmp); RUNS
# the timed runs of each command (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/src/notaline-cli}")
[[ -x $cli ]] || { echo "captions: build notaline-cli first ($cli)" >&2; exit 1; }
runs=${RUNS:-5}
work=$(mktemp -d "${NOTALINE_BENCH_DIR:-/var/tmp}/notaline-captions-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# One camera-like photo, copied into the tree and the folder.
convert -size 320x240 gradient:navy-orange -quality 85 photo.jpg
convert -size 160x120 gradient:orange-navy -quality 80 thumbnail.jpg
exiftool -q -overwrite_original -Make=Canon '-Model=Canon EOS 5D' -Artist=Someone \
  '-DateTimeOriginal=2020:01:02 03:04:05' '-ThumbnailImage<=thumbnail.jpg' \
  '-XMP-dc:Title=A title' '-XMP-dc:Description=An older description' \
  -IPTC:CodedCharacterSet=UTF8 -IPTC:Keywords=one '-IPTC:Caption-Abstract=An older description' \
  -Photoshop:IPTCDigest=new photo.jpg
exiv2 -M'set Exif.Canon.OwnerName Ascii Tester' photo.jpg
"$cli" set --text 'A comment' photo.jpg
echo "photo: $(stat -c %s photo.jpg) bytes"

for d in $(seq -w 0 99); do
  mkdir -p "tree/$d"
  for f in $(seq -w 0 99); do cp photo.jpg "tree/$d/$f.jpg"; done
done
mkdir folder
for f in $(seq -w 0 499); do cp photo.jpg "folder/$f.jpg"; done
sync

time_pair() {  # A B: two shell commands, A against B, paired
  local a=$1 b=$2
  if command -v farm-bench >/dev/null; then
    farm-bench -n "$runs" --timeout 1200 --vs "sh -c $(printf '%q' "$b")" -- sh -c "$a"
  else
    hyperfine -r "$runs" "$a" "$b"
  fi
}

echo "== get --captions -r --json over 10,000 photos, against get -r --json"
time_pair "exec $cli get --captions -r --json tree" "exec $cli get -r --json tree"
echo "== exiftool -json -MWG:Description over the same tree"
farm-bench -n 1 --warmup 0 --timeout 1200 -- exiftool -q -r -json -MWG:Description tree || true

echo "== set --description of 500 photos, against set"
# A new text every run, so that every run rewrites every photo's fields.
time_pair "exec $cli set --text \"\$(date +%N)\" --description -r folder" \
  "exec $cli set --text \"\$(date +%N)\" -r folder"
echo "== exiftool -MWG:Description= of the same 500 photos"
farm-bench -n 1 --warmup 0 --timeout 1200 -- exiftool -q -overwrite_original -MWG:Description=Caption-C folder || true
