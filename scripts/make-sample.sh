#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the sample picture data/sample.jpg (a sunset over hills, 480 x 360)
# and gives it a two-line comment with our own notaline-cli. The plasma's seed
# is fixed, so the same ImageMagick draws the same picture.
#
#   scripts/make-sample.sh [PATH-TO-notaline-cli]   (default: build/src/notaline-cli)
set -euo pipefail
cd "$(dirname "$0")/.."

cli=${1:-build/src/notaline-cli}
if [[ ! -x $cli ]]; then
  cmake -S . -B build -G Ninja
  cmake --build build --target notaline-cli
  cli=build/src/notaline-cli
fi

out=data/sample.jpg
mkdir -p data
convert -size 480x360 gradient:'#1b2a5c'-'#f6a04d' \
  \( -size 480x360 xc:none -fill '#fff3b0' -draw 'circle 320,165 320,197' -blur 0x6 \) -composite \
  \( -size 480x360 xc:none -fill '#fffbe0' -draw 'circle 320,165 320,189' \) -composite \
  \( -size 480x360 xc:none -fill '#3a2a4a' \
     -draw 'polygon 0,360 0,250 60,205 120,240 190,180 250,235 330,200 400,250 480,215 480,360' \) -composite \
  \( -size 480x360 xc:none -fill '#1d1630' \
     -draw 'polygon 0,360 0,300 80,270 160,295 240,262 320,300 400,280 480,300 480,360' \) -composite \
  \( -seed 3 -size 480x360 plasma:grey50-grey50 -colorspace gray -blur 0x1 \) -compose overlay -composite \
  -strip -quality 88 "$out"

# Two lines with CR LF between them, the line break the editor itself stores.
printf 'Sunset over the hills, drawn by scripts/make-sample.sh\r\nThis comment was written by notaline-cli.\r\n' |
  "$cli" set --from - "$out"
