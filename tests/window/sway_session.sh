#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under sway, headless, as a user of a wlroots desktop
# meets it: the window must run on Wayland itself (sway keeps no X11 window
# above), open focused, and every question must stay reachable, coming back
# above the editor with the keys when the blocked editor is clicked (sway
# stacks the clicked window on top and ignores a program's requests to be
# activated). Keys go through sway's own input path (wtype's virtual
# keyboard), the stacking and the focus are read from sway (swaymsg -t
# get_tree), and a screenshot (grim) must show the photo in the window.
# Usage: sway_session.sh NOTALINE
set -euo pipefail

unprivileged=1  # sway refuses to run as root
source "$(dirname "$0")/wayland_start.sh" sway_session "$@"
for tool in sway swaymsg wtype grim convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

cat >"$work/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x1024
xwayland disable
CONF
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do
  compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null && [[ -S "$XDG_RUNTIME_DIR/wayland-1" ]] && break
  sleep 0.1
done
socket=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" || true)
[[ -n "$socket" ]] || skip "sway did not start: $(tail -n 3 "$work/sway.log")"
export SWAYSOCK=$socket WAYLAND_DISPLAY=wayland-1 XDG_CURRENT_DESKTOP=sway
# An X11 display named beside it, which nobody serves: the session, not the
# display variables, decides.
export DISPLAY=:99

# The windows of the program, bottom to top: "ID<TAB>TITLE<TAB>SHELL<TAB>focused|-".
windows() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("app_id") == "notaline":
            print(child["id"], child["name"], child.get("shell"), "focused" if child["focused"] else "-", sep="\t")
        walk(child)
walk(json.load(sys.stdin))'
}
# Waits until the top window is titled $1 and has the keys.
await_top_focused() {
  for _ in $(seq 100); do
    windows | tail -n 1 | grep -qP "^\d+\t$1\t\S+\tfocused$" && return 0
    sleep 0.1
  done
  return 1
}
# wtype's keyboard is new at every call: the pause lets the window take its
# key map before the first key.
keys() { wtype -s 300 "$@"; }

"$notaline" "$work/a.jpg" 2>"$work/stderr" &
editor_pid=$!
started+=("$editor_pid")
await_top_focused 'a\.jpg' || fail "the editor did not open focused: $(windows)"
windows | grep -qP "\ta\.jpg\txdg_shell\t" || fail "the editor runs on X11, not on Wayland: $(windows)"
editor=$(windows | grep -P '\ta\.jpg\t' | cut -f1)

# The photo in the window, at the middle of the pane.
rect=$(swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("id") == '"$editor"':
            r, w = child["rect"], child["window_rect"]
            print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
        walk(child)
walk(json.load(sys.stdin))')
read -r x y width height <<<"$rect"
grim "$work/shot.png"
colour=$(photo_at "$work/shot.png" $((x + width / 2)) $((y + height / 2 + 40))) \
  || fail "no photo in the screenshot at the pane's middle: $colour"

# The question before leaving an edit comes above the editor with the keys,
# and comes back so when the blocked editor is clicked (focused).
keys "Kept"
keys -M ctrl -k Next -m ctrl
await_top_focused Notaline || fail "the question did not come above the editor with the keys: $(windows)"
swaymsg "[con_id=$editor] focus" >/dev/null
await_top_focused Notaline || fail "the question stayed below the clicked editor: $(windows)"
keys -k Escape
await_top_focused 'a\.jpg' || fail "Escape did not keep the photo open: $(windows)"

keys -M ctrl -k Next -m ctrl
await_top_focused Notaline || fail "the question did not come a second time: $(windows)"
keys -k Return
await_top_focused 'b\.jpg' || fail "Return did not save and step on: $(windows)"
grep -qF Kept "$work/a.jpg" || fail "Return did not save the comment"

# The "Open With" entry while an editor is open: its report comes above the
# editor, readable, and takes the keys.
"$notaline" --toggle-open-with 2>>"$work/stderr" &
report_pid=$!
started+=("$report_pid")
await_top_focused Notaline || fail "the report is not above the open editor: $(windows)"
keys -k Return
await_end "$report_pid" || fail "the entry's start ended with status $?"
[[ -f "$XDG_DATA_HOME/applications/notaline-edit.desktop" ]] || fail "the entry was not added"

swaymsg "[con_id=$editor] kill" >/dev/null
await_end "$editor_pid" || fail "the editor ended with status $?: $(cat "$work/stderr")"
echo "sway_session: ok"
