#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under a real window manager (openbox), which stacks the
# always-on-top editor above ordinary windows: every box and dialog the editor
# opens must be stacked above it, be the active window and take the keys.
# Tried with the question before leaving an edit (Escape, then Return), an
# error box (Return), and the Open dialog (Escape).
# Usage: xvfb_openbox_dialogs.sh NOTALINE X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xvfb_start.sh" 1280x1024 "$@"

fail() { echo "xvfb_openbox_dialogs: $*" >&2; exit 1; }

source "$(dirname "$0")/xvfb_openbox.sh"

# A photo, and beside it a PNG picture named as a JPEG, which cannot be opened.
mkdir -p "$work/photos"
cp "$work/original.jpg" "$work/photos/a.jpg"
convert "$work/grey.ppm" "png:$work/photos/b.jpg"

"$notaline" "$work/photos/a.jpg" 2>"$work/stderr" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^a\.jpg$' | head -n 1) \
  || fail "no window with the photo's name as its caption"
await_active "$window" || fail "the editor window did not become active"

# The dialog captioned $1 must open above the editor and be active; then it
# gets the key $2 from the keyboard, not sent to it, and must go (another
# dialog of the same caption may follow it).
expect_dialog_above() {
  local dialog
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) \
    || fail "no dialog \"$1\""
  await_active "$dialog" || fail "the dialog \"$1\" is not the active window"
  stacked_above "$dialog" "$window" || fail "the dialog \"$1\" is stacked below the editor: $(stacking)"
  xdotool key "$2"
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" | grep -qx "$dialog" || return 0
    sleep 0.1
  done
  fail "the dialog \"$1\" stayed after $2"
}

xdotool type --delay 30 "Kept"
xdotool key ctrl+Next
expect_dialog_above Notaline Escape
[[ "$(xdotool getwindowname "$window")" == "a.jpg" ]] || fail "Escape did not keep the photo open"

xdotool key ctrl+Next
expect_dialog_above Notaline Return
# Saved, and on to the PNG picture, which raises an error box.
expect_dialog_above Notaline Return
[[ "$(xdotool getwindowname "$window")" == "b.jpg" ]] || fail "the caption did not name the next photo"

await_active "$window" || fail "the editor did not get the keys back"
xdotool key ctrl+o
expect_dialog_above Open Escape

"$close_window" "$window"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the window did not close"
wait "$pid" || fail "exit status $?: $(cat "$work/stderr")"
grep -qF Kept "$work/photos/a.jpg" || fail "Return did not save the comment"
echo "xvfb_openbox_dialogs: ok"
