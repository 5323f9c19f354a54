# SPDX-License-Identifier: MIT
# Starts openbox on the virtual display, for the tests sourcing this after
# xvfb_start.sh, and the questions they ask the window manager. openbox ends
# with the display.

openbox --sm-disable >"$work/openbox.log" 2>&1 &
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(cat "$work/openbox.log")"

# A window property's window ids in decimal, in their order.
window_ids() {
  xprop -root "$1" | sed -n 's/.*# //p' | tr ',' '\n' | while read -r id; do
    [[ -n "$id" ]] && printf '%d\n' "$id"
  done
}

# The managed windows, bottom to top.
stacking() { window_ids _NET_CLIENT_LIST_STACKING | tr '\n' ' '; }

# Whether window $1 is stacked above window $2.
stacked_above() {
  local order
  order=$(window_ids _NET_CLIENT_LIST_STACKING)
  local upper lower
  upper=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
  lower=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
  [[ -n "$upper" && -n "$lower" ]] && ((upper > lower))
}

# Waits until window $1 is the active window.
await_active() {
  for _ in $(seq 100); do
    [[ "$(window_ids _NET_ACTIVE_WINDOW)" == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}
