#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under KWin (KDE Plasma's compositor), on a virtual
# screen, read through KWin's own interfaces: its scripting over D-Bus says
# which window is active, which stays above and whose dialog a window is,
# and its screenshot interface shows the screen.
#   xwayland: as in a Plasma session, with Xwayland. The window must start on
#   X11, stay above, and every question must be active above the editor,
#   also after the blocked editor is activated; keys come through X11's
#   input path (XTEST), the stacking from _NET_CLIENT_LIST_STACKING.
#   wayland: a Wayland session without X11. The window must start on Wayland
#   itself, active, and the report of the entry's start must be active above
#   an open editor.
# Usage: kwin_session.sh NOTALINE xwayland|wayland
set -euo pipefail

mode=${2:-}
source "$(dirname "$0")/wayland_start.sh" "kwin_session_$mode" "$@"
command -v kwin_wayland >/dev/null || skip "kwin_wayland is not installed"
for tool in dbus-send convert /usr/bin/python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ $mode == wayland ]] || command -v xdotool >/dev/null || skip "xdotool is not installed"

# Debian's kwin_wayland carries a file capability (to raise its own limits),
# which a container without that capability refuses to execute; a copy
# carries none.
cp /usr/bin/kwin_wayland "$work/kwin_wayland"
xwayland=()
[[ $mode == xwayland ]] && xwayland=(--xwayland)
# The session KWin starts tells the X11 display it set up and its own
# process, and waits.
cat >"$work/session.sh" <<SESSION
#!/bin/sh
echo \$\$ >"$work/session.pid"
echo "\${DISPLAY:-}" >"$work/display.tmp" && mv "$work/display.tmp" "$work/display"
exec sleep 600
SESSION
chmod +x "$work/session.sh"
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES="kwin_scripting.debug=true" \
  "$work/kwin_wayland" --virtual --width 1280 --height 1024 "${xwayland[@]}" --socket wayland-test \
  --no-lockscreen --no-global-shortcuts --no-kactivities --exit-with-session "$work/session.sh" \
  >"$work/kwin.log" 2>&1 &
started+=($!)
for _ in $(seq 150); do
  [[ -f "$work/display" ]] && break
  sleep 0.1
done
[[ -f "$work/display" ]] || skip "kwin_wayland did not start: $(grep -v '^kwin_\|^>' "$work/kwin.log" | tail -n 3)"
started+=("$(cat "$work/session.pid")")
export WAYLAND_DISPLAY=wayland-test XDG_CURRENT_DESKTOP=KDE
if [[ $mode == xwayland ]]; then
  export DISPLAY
  DISPLAY=$(cat "$work/display")
  [[ -n "$DISPLAY" ]] || skip "Xwayland did not start"
fi

# Runs a KWin script; what it prints comes out in KWin's log.
script_count=0
kwin_script() {
  script_count=$((script_count + 1))
  local name=notaline$script_count
  printf '%s\n' "$1" >"$work/$name.js"
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
    string:"$work/$name.js" string:"$name" >/dev/null
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
    string:"$name" >/dev/null
}
# The program's windows as KWin sees them, one line each:
# "CAPTION<TAB>active|-<TAB>above|-<TAB>CAPTION OF THE WINDOW IT BELONGS TO".
windows() {
  local mark=windows$script_count
  kwin_script "print('$mark'); for (const c of workspace.clientList()) if (c.resourceClass == 'notaline')
    print('$mark\t' + c.caption + '\t' + (c === workspace.activeClient ? 'active' : '-') + '\t'
          + (c.keepAbove ? 'above' : '-') + '\t' + (c.transientFor ? c.transientFor.caption : ''));"
  sleep 0.2
  grep -a "^js: $mark	" "$work/kwin.log" | cut -f2- || true
}
# Waits until the active window is captioned $1 (a pattern) and belongs to $2.
await_active() {
  for _ in $(seq 50); do
    windows | grep -qP "^$1\tactive\t\S+\t$2$" && return 0
    sleep 0.1
  done
  return 1
}

"$notaline" "$work/a.jpg" 2>"$work/stderr" &
editor_pid=$!
started+=("$editor_pid")
await_active 'a\.jpg' '' || fail "the editor did not open active: $(windows)"

# The photo in the window, at the middle of the screen, where KWin places it.
/usr/bin/python3 "$(dirname "$0")/kwin_screenshot.py" "$work/shot.ppm" || fail "no screenshot"

if [[ $mode == xwayland ]]; then
  editor=$(xdotool search --name '^a\.jpg$' | head -n 1) || fail "the editor is not an X11 window"
  windows | grep -qP '^a\.jpg\tactive\tabove\t' || fail "KWin does not keep the editor above: $(windows)"
  eval "$(xdotool getwindowgeometry --shell "$editor")"  # X, Y, WIDTH, HEIGHT
  colour=$(photo_at "$work/shot.ppm" $((X + WIDTH / 2)) $((Y + HEIGHT / 2 + 40))) \
    || fail "no photo in the screenshot at the pane's middle: $colour"

  stacked_above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr ',' '\n' | while read -r id; do printf '%d\n' "$id"; done)
    local upper lower
    upper=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    lower=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [[ -n "$upper" && -n "$lower" ]] && ((upper > lower))
  }
  question_above() {
    await_active Notaline 'a\.jpg' || return 1
    local question
    question=$(xdotool search --onlyvisible --name '^Notaline$' | head -n 1)
    stacked_above "$question" "$editor"
  }
  xdotool type --delay 30 Kept
  xdotool key ctrl+Next
  question_above || fail "the question is not active above the editor: $(windows)"
  kwin_script "for (const c of workspace.clientList()) if (c.caption == 'a.jpg') workspace.activeClient = c;"
  question_above || fail "the question did not come back above the activated editor: $(windows)"
  xdotool key Escape
  await_active 'a\.jpg' '' || fail "Escape did not keep the photo open: $(windows)"
else
  # No program can ask a Wayland compositor to keep its window above.
  windows | grep -qP '^a\.jpg\tactive\t-\t' || fail "the editor is not the Wayland window KWin knows: $(windows)"
  # The editor is placed in the middle of the screen.
  colour=$(photo_at "$work/shot.ppm" 640 $((512 + 40))) || fail "no photo in the screenshot at the screen's middle: $colour"
fi

# The "Open With" entry while an editor is open: its report is active, above
# the editor. The box stands alone (its own program), so it belongs to none.
"$notaline" --toggle-open-with 2>>"$work/stderr" &
report_pid=$!
started+=("$report_pid")
await_active Notaline '' || fail "the report is not active above the open editor: $(windows)"
if [[ $mode == xwayland ]]; then
  report=$(xdotool search --onlyvisible --name '^Notaline$' | head -n 1)
  stacked_above "$report" "$editor" || fail "the report is stacked below the editor"
  xdotool key Return
else
  kwin_script "for (const c of workspace.clientList()) if (c.caption == 'Notaline') c.closeWindow();"
fi
await_end "$report_pid" || fail "the entry's start ended with status $?"
[[ -f "$XDG_DATA_HOME/applications/notaline-edit.desktop" ]] || fail "the entry was not added"

kwin_script "for (const c of workspace.clientList()) if (c.caption == 'a.jpg') c.closeWindow();"
if [[ $mode == xwayland ]]; then
  # The comment kept its edit: closing asks, and Return saves it.
  await_active Notaline 'a\.jpg' || fail "closing an edited comment did not ask: $(windows)"
  xdotool key Return
fi
await_end "$editor_pid" || fail "the editor ended with status $?: $(cat "$work/stderr")"
echo "kwin_session_$mode: ok"
