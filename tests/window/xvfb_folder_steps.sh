#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a virtual 800 x 600 X display, stepping through a folder
# from the keyboard alone: an edit, Ctrl+Page Down answered first with Escape
# (the window stays) and then with Return (saved, and on to the next photo),
# the photos in natural order to the last and back to the first, where the
# keys stay put. The whole window must lie on the screen throughout.
# Usage: xvfb_folder_steps.sh NOTALINE X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xvfb_start.sh" 800x600 "$@"

fail() { echo "xvfb_folder_steps: $*" >&2; exit 1; }

# Three copies of the picture; "photo 10" comes last.
mkdir -p "$work/photos"
for name in "photo 1.jpg" "photo 2.JPG" "photo 10.jpg"; do
  cp "$work/original.jpg" "$work/photos/$name"
done

"$notaline" "$work/photos/photo 1.jpg" 2>"$work/stderr" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# Waits until the window's caption is the name given.
await_caption() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null \
    || fail "the caption did not become \"$1\""
}

# Presses keys in the editor window.
press() {
  xdotool windowfocus --sync "$window" key "$@"
  sleep 0.3
}

# Answers the question box that must be open with a key, and waits for it to go.
answer() {
  local box
  box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Notaline$' | head -n 1) \
    || fail "no question before leaving the edited comment"
  xdotool windowfocus --sync "$box" key "$1"
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Notaline$' >/dev/null || return 0
    sleep 0.1
  done
  fail "the question box stayed after $1"
}

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^photo 1\.jpg$' | head -n 1) \
  || fail "no window with the first photo's name as its caption"
eval "$(xdotool getwindowgeometry --shell "$window")"
((X >= 0 && Y >= 0 && X + WIDTH <= 800 && Y + HEIGHT <= 600)) \
  || fail "the window at $X,$Y ($WIDTH x $HEIGHT) is not wholly on the 800 x 600 screen"

xdotool windowfocus --sync "$window"
xdotool type --delay 30 "First"
press ctrl+Next
answer Escape
[[ "$(xdotool getwindowname "$window")" == "photo 1.jpg" ]] || fail "Escape did not keep the photo open"
cmp -s "$work/original.jpg" "$work/photos/photo 1.jpg" || fail "Escape changed the photo"

press ctrl+Next
answer Return
await_caption 'photo 2\.JPG'
comment="First"
{
  printf '\xff\xd8\xff\xfe'
  printf "\\x00\\x$(printf '%02x' $((${#comment} + 2)))"
  printf '%s' "$comment"
  tail -c +3 "$work/original.jpg"
} > "$work/expected.jpg"
cmp -s "$work/expected.jpg" "$work/photos/photo 1.jpg" || fail "Return did not save the edited comment"

press ctrl+Next
await_caption 'photo 10\.jpg'
press ctrl+Next
await_caption 'photo 10\.jpg'
press ctrl+Prior ctrl+Prior
await_caption 'photo 1\.jpg'
press ctrl+Prior
await_caption 'photo 1\.jpg'

"$close_window" "$window"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the window did not close without an edit"
status=0
wait "$pid" || status=$?
((status == 0)) || fail "exit status $status: $(cat "$work/stderr")"
for name in "photo 2.JPG" "photo 10.jpg"; do
  cmp -s "$work/original.jpg" "$work/photos/$name" || fail "$name changed without an edit"
done
echo "xvfb_folder_steps: ok"
