#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGTERM, as a logout sends it, ends the program with the settings written
# as closing writes them, and without saving an edited comment or asking.
# Usage: xvfb_sigterm.sh NOTALINE X11_CLOSE_WINDOW
set -euo pipefail

source "$(dirname "$0")/xvfb_start.sh" 1280x1024 "$@"

fail() { echo "xvfb_sigterm: $*" >&2; exit 1; }

cp "$work/original.jpg" "$work/photo.jpg"
"$notaline" "$work/photo.jpg" 2>"$work/stderr" &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^photo\.jpg$' | head -n 1) \
  || fail "no window with the photo's name as its caption"
# An edit, then Tab to the Backup box (next in the focus order) and Space.
xdotool windowfocus --sync "$window" type --delay 30 "Never saved"
xdotool key --delay 50 Tab space
sleep 0.3

kill -TERM "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program"
status=0
wait "$pid" || status=$?
((status == 0)) || fail "exit status $status: $(cat "$work/stderr")"

cmp -s "$work/original.jpg" "$work/photo.jpg" || fail "the edited comment was saved without the user's word"
ini=$XDG_CONFIG_HOME/notaline.ini
[[ -f "$ini" ]] || fail "no settings file was written"
grep -qxF Backup=1 <(tr -d '\r' < "$ini") || fail "the settings do not hold the Backup box as changed: $(cat "$ini")"
echo "xvfb_sigterm: ok"
