#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window read over AT-SPI and worked with the keyboard alone, under a
# window manager, with a session bus of the test's own (dbus-run-session;
# never dbus-x11, which gives every X11 program a bus of its own). The work
# is atspi_keyboard.py's, with Debian's Python, which has pyatspi.
# Usage: xvfb_atspi_keyboard.sh NOTALINE X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xvfb_start.sh" 1280x1024 "$@"

fail() { echo "xvfb_atspi_keyboard: $*" >&2; exit 1; }

source "$(dirname "$0")/xvfb_openbox.sh"

mkdir -p "$work/photos"
cp "$work/original.jpg" "$work/photos/a.jpg"
cp "$work/original.jpg" "$work/photos/b.jpg"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_keyboard.py" "$notaline" "$work/photos" \
  2> >(grep -v -e '^dbus-daemon\[' -e 'SpiRegistry daemon' >&2)
