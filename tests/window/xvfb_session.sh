#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a virtual X display, driven as a user would: started
# with a file argument, text typed into the text box, Save clicked, the window
# closed. Then the file must hold the typed comment and the settings file the
# five keys. Before that, a start with Ctrl held must only add the shell entry.
# Usage: xvfb_session.sh NOTALINE X11_CLOSE_WINDOW
set -euo pipefail

# No window manager runs on the virtual display: the window sits where it
# asks to be (555, 181), so the screen must be larger than the default.
source "$(dirname "$0")/xvfb_start.sh" 1280x1024 "$@"

fail() { echo "xvfb_session: $*" >&2; exit 1; }

photo=$work/Holiday\ photo.jpg
cp "$work/original.jpg" "$photo"

# Waits for the program to end by itself and checks that it ended well.
await_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "$1"; }
  local status=0
  wait "$pid" || status=$?
  ((status == 0)) || fail "exit status $status: $(cat "$work/stderr")"
}

# Started with Ctrl held, the program adds the shell entry, says so in a box
# of its own and ends: the file is not opened, no settings are written.
export XDG_DATA_HOME=$work/data
entry=$XDG_DATA_HOME/applications/notaline-edit.desktop
# The server lets go of a key pressed through XTEST when the client that
# pressed it disconnects, so one xdotool holds Ctrl until it is killed, and
# says by a file when the key is down.
xdotool keydown ctrl exec --terminator END touch "$work/ctrl-down" END sleep 60 &
ctrl_holder=$!
for _ in $(seq 100); do
  [[ -e "$work/ctrl-down" ]] && break
  sleep 0.1
done
[[ -e "$work/ctrl-down" ]] || fail "xdotool did not press Ctrl"
"$notaline" "$photo" 2>"$work/stderr" &
pid=$!
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Notaline$' | head -n 1) \
  || { kill "$ctrl_holder"; fail "no report box after a start with Ctrl held"; }
kill "$ctrl_holder"
wait "$ctrl_holder" 2>/dev/null || true
[[ -f "$entry" ]] || fail "the shell entry was not written"
xdotool windowfocus --sync "$box" key Return
await_exit "the start with Ctrl held did not end"
[[ ! -e "$XDG_CONFIG_HOME/notaline.ini" ]] || fail "the start with Ctrl held wrote the settings"
cmp -s "$work/original.jpg" "$photo" || fail "the start with Ctrl held changed the file"

"$notaline" "$photo" 2>"$work/stderr" &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Holiday photo\.jpg$' | head -n 1) \
  || fail "no window with the file's name as its caption"
[[ "$(xdotool getwindowname "$window")" == "Holiday photo.jpg" ]] || fail "caption is not the file name"

# The text box has the focus once the window has it.
xdotool windowfocus --sync "$window"
xdotool type --delay 30 "Typed under X"
# Save sits at 308, 4 (46 x 20) in the bottom bar at 0, 346, inside the 6-pixel margin.
xdotool mousemove --window "$window" $((6 + 308 + 23)) $((6 + 346 + 4 + 10)) click 1
sleep 0.5

"$close_window" "$window"
await_exit "the window did not close"

comment="Typed under X"
{
  printf '\xff\xd8\xff\xfe'
  printf "\\x00\\x$(printf '%02x' $((${#comment} + 2)))"
  printf '%s' "$comment"
  tail -c +3 "$work/original.jpg"
} > "$work/expected.jpg"
cmp "$work/expected.jpg" "$photo" || fail "the file does not hold the typed comment"
[[ $(stat -c %A "$photo") != *w* ]] || fail "the file is not read-only, as the Readonly box asks by default"

ini=$XDG_CONFIG_HOME/notaline.ini
[[ -f "$ini" ]] || fail "no settings file was written"
for line in '[Section]' Split=40 Backup=0 Date=1 Show=1 ReadOnly=1; do
  grep -qxF -- "$line" <(tr -d '\r' < "$ini") || fail "settings file lacks $line"
done
echo "xvfb_session: ok"
