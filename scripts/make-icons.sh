#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the fixed-size PNG icons from the hand-drawn SVG. Run it after
# changing data/icons/notaline.svg and commit the PNGs with it; the build only
# installs the committed files, so it needs no SVG renderer.
# Needs rsvg-convert (Debian's librsvg2-bin): Debian's ImageMagick hands SVG
# to that same program and cannot draw it without it.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"

if ! command -v rsvg-convert >/dev/null; then
  echo "make-icons: rsvg-convert is missing; install Debian's librsvg2-bin" >&2
  exit 1
fi

for size in 16 32; do
  rsvg-convert --width "$size" --height "$size" --output "notaline-$size.png" notaline.svg
done
