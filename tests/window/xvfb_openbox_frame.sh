#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Under a window manager, which adds a frame after the window maps, the whole
# frame must lie on the 1280 x 1024 screen at scale 1 and 2. At scale 4 the
# screen is too small for the window (320 x 256 logical pixels): the start
# of its title bar, with the caption, must stay on the screen.
# Usage: xvfb_openbox_frame.sh NOTALINE X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xvfb_start.sh" 1280x1024 "$@"

fail() { echo "xvfb_openbox_frame: $*" >&2; exit 1; }

source "$(dirname "$0")/xvfb_openbox.sh"

cp "$work/original.jpg" "$work/photo.jpg"
pid=
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

for scale in 1 2 4; do
  QT_SCALE_FACTOR=$scale "$notaline" "$work/photo.jpg" 2>"$work/stderr" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^photo\.jpg$' | head -n 1) \
    || fail "no window at scale $scale"
  # The frame comes after the window maps, and the window moves after that.
  sleep 1
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
  ((top > 0)) || fail "openbox gave the window no title bar at scale $scale"
  x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  eval "$(xdotool getwindowgeometry --shell "$window")"
  frame="$((x - left)),$((y - top)) $((WIDTH + left + right)) x $((HEIGHT + top + bottom))"
  if ((scale < 4)); then
    ((x - left >= 0 && y - top >= 0 && x + WIDTH + right <= 1280 && y + HEIGHT + bottom <= 1024)) \
      || fail "at scale $scale the frame at $frame is not wholly on the 1280 x 1024 screen"
  else
    ((x - left == 0 && y - top == 0)) \
      || fail "at scale $scale the title bar of the frame at $frame is not on the 1280 x 1024 screen"
  fi
  "$close_window" "$window"
  wait "$pid" || fail "exit status at scale $scale: $(cat "$work/stderr")"
done
echo "xvfb_openbox_frame: ok"
