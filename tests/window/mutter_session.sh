#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under mutter, GNOME's compositor, nested in a virtual X
# display, on a Wayland session without X11: the window must run on Wayland
# itself, open active, and the question must keep the keys when the blocked
# editor is clicked, and a file dragged from a Wayland program must arrive
# (mutter_atspi.py).
# Usage: mutter_session.sh NOTALINE DRAG_SOURCE
set -euo pipefail

drag_source=${2:-}
source "$(dirname "$0")/wayland_start.sh" mutter_session "$@"
for tool in mutter Xvfb xdotool import /usr/bin/python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

display_file=$work/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
started+=($!)
for _ in $(seq 100); do
  [[ -s "$display_file" ]] && break
  sleep 0.05
done
[[ -s "$display_file" ]] || skip "Xvfb did not start"
x_display=:$(head -n 1 "$display_file")

DISPLAY=$x_display MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x1024 \
  mutter --nested --wayland --no-x11 --wayland-display wayland-test --sm-disable >"$work/mutter.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do
  [[ -S "$XDG_RUNTIME_DIR/wayland-test" ]] && break
  sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/wayland-test" ]] || skip "mutter did not start: $(tail -n 3 "$work/mutter.log")"

WAYLAND_DISPLAY=wayland-test XDG_CURRENT_DESKTOP=GNOME \
  /usr/bin/python3 "$(dirname "$0")/mutter_atspi.py" "$notaline" "$drag_source" "$work" "$x_display" \
  2> >(grep -v -e '^dbus-daemon\[' -e 'SpiRegistry daemon' >&2)
