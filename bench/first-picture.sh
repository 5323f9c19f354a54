#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times, from the start of the process, the window mapped and the picture of a
# 24-megapixel photo (6000 x 4000, about 8 MB) on the screen: notaline against
# feh and nsxiv, where installed, in one run, interleaved, on one virtual
# 1280 x 1024 display without a window manager. Prints the median of each and
# notaline's time to the picture as a share of feh's.
#
#   bench/first-picture.sh [BUILD-FOLDER]     (default: build; configured with
#                                             -DNOTALINE_BENCHMARKS=ON)
#
# The photo is timed twice: as made, and with a 160 x 107 EXIF thumbnail as a
# camera writes one ("thumbnail" below), which the window shows while the
# photo is decoded.
#
# COMPOSITOR=kwin times them under KWin instead, on a virtual screen with
# Xwayland, as in a Plasma session.
#
# RUNS sets the number of runs of each program (default 11). BEFORE names
# another notaline program, an earlier build, to time beside them. The photo is
# mostly red, which is how the timer tells the picture from an empty window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
timer=$build/bench/notaline-bench-picture-on-screen
notaline=$build/src/notaline
[[ -x $timer && -x $notaline ]] || { echo "first-picture: build notaline and $timer first" >&2; exit 1; }
runs=${RUNS:-11}

if [[ -z "${NOTALINE_BENCH_INNER:-}" && "${COMPOSITOR:-}" == kwin ]]; then
  # KWin on a virtual screen of the same size, with Xwayland, as in a Plasma
  # session: the programs are Xwayland's clients, notaline by its choice for
  # KDE. Debian's kwin_wayland carries a file capability that a container
  # may refuse to execute; a copy carries none.
  kwin_folder=$(mktemp -d)
  trap 'rm -rf "$kwin_folder"' EXIT
  cp "$(command -v kwin_wayland)" "$kwin_folder/kwin_wayland"
  mkdir -m 700 "$kwin_folder/runtime"
  printf '#!/bin/sh\nexec env NOTALINE_BENCH_INNER=1 XDG_CURRENT_DESKTOP=KDE "$@" >"%s/out" 2>&1\n' "$kwin_folder" \
    >"$kwin_folder/session"
  chmod +x "$kwin_folder/session"
  status=0
  XDG_RUNTIME_DIR=$kwin_folder/runtime dbus-run-session -- "$kwin_folder/kwin_wayland" --virtual --width 1280 \
    --height 1024 --xwayland --socket wayland-bench --no-lockscreen --no-global-shortcuts --no-kactivities \
    --exit-with-session "$kwin_folder/session $(realpath "$0") $*" >/dev/null 2>&1 || status=$?
  cat "$kwin_folder/out"
  exit "$status"
fi
if [[ -z "${NOTALINE_BENCH_INNER:-}" ]]; then
  NOTALINE_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
photo=$work/photo.jpg
# A red photo with detail all over, so that it compresses as a photo does.
convert -size 1500x1000 plasma:fractal -resize 6000x4000 -attenuate 0.3 +noise Gaussian \
  -fill '#d02020' -colorize 70% -quality 90 "$photo"
echo "photo: $(identify -format '%w x %h' "$photo"), $(($(stat -c %s "$photo") / 1024)) KiB"
with_thumbnail=$work/with-thumbnail.jpg
convert "$photo" -thumbnail 160x107 -strip "$work/thumbnail.jpg"
exiftool -q -o "$with_thumbnail" "-ThumbnailImage<=$work/thumbnail.jpg" "$photo"

declare -A commands=([notaline]="$notaline $photo" [thumbnail]="$notaline $with_thumbnail")
[[ -n "${BEFORE:-}" ]] && commands[before]="$(realpath "$BEFORE") $photo"
have() { command -v "$1" >/dev/null; }
have feh && commands[feh]="feh $photo"
have nsxiv && commands[nsxiv]="nsxiv $photo"
names=(notaline thumbnail)
for name in before feh nsxiv; do [[ -n "${commands[$name]:-}" ]] && names+=("$name"); done

# A run of each first, so that every program and the photo are in the page cache.
for name in "${names[@]}"; do
  # shellcheck disable=SC2086  # the command's words
  "$timer" ${commands[$name]} >/dev/null
done
for ((run = 0; run < runs; run++)); do
  for name in "${names[@]}"; do
    # shellcheck disable=SC2086
    "$timer" ${commands[$name]} >>"$work/$name.times"
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-10s %14s %14s\n' program "window mapped" "picture shown"
for name in "${names[@]}"; do
  mapped=$(cut -d' ' -f1 "$work/$name.times" | median)
  shown=$(cut -d' ' -f2 "$work/$name.times" | median)
  printf '%-10s %11s ms %11s ms\n' "$name" "$mapped" "$shown"
  declare "shown_$name=$shown"
done
if [[ -n "${shown_feh:-}" ]]; then
  awk -v n="$shown_notaline" -v t="$shown_thumbnail" -v f="$shown_feh" 'BEGIN {
    printf "notaline / feh, picture shown: %.2f (with a thumbnail: %.2f)\n", n / f, t / f }'
fi
