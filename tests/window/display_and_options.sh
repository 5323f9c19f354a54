#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program where it cannot show its window: with no display named,
# and with a display named that nobody serves, it must say so in its own
# words, with the toolkit's reasons, and exit 1, never abort. --help and --version need no display at all.
# Usage: display_and_options.sh NOTALINE VERSION
set -euo pipefail

notaline=$1
version=$2
# In a sanitizer build, what system libraries keep at exit is not ours to report.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

fail() { echo "display_and_options: $*" >&2; exit 1; }

# An X display number with no server behind it.
free=90
while [[ -e /tmp/.X11-unix/X$free || -e /tmp/.X$free-lock ]]; do free=$((free + 1)); done

# Runs notaline with the given environment; expects status 1, our message,
# and never the toolkit's advice to reinstall.
expect_no_window() {
  local what=$1; shift
  local status=0
  env "$@" "$notaline" "$work/photo.jpg" >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 1 ]] || fail "$what: exit status $status, not 1: $(cat "$work/err")"
  grep -q "notaline-cli" "$work/err" || fail "$what: notaline-cli not named"
  if grep -qi "reinstall" "$work/err"; then fail "$what: the toolkit's message: $(cat "$work/err")"; fi
}
xvfb_advice="xvfb-run -s '-screen 0 1280x1024x24' notaline FILE.jpg"

# Only with no display at all is a virtual one the advice.
expect_no_window "nothing named"
grep -q "^notaline: no display to show the window on" "$work/err" || fail "nothing named: $(cat "$work/err")"
grep -qF "$xvfb_advice" "$work/err" || fail "nothing named: no advice: $(cat "$work/err")"

# A display named that cannot be reached: why, in the toolkit's words.
expect_no_window "X display nobody serves" DISPLAY=:$free
grep -q "^notaline: cannot start the window on the display (DISPLAY=:$free)" "$work/err" || fail "X: $(cat "$work/err")"
grep -q "^  qt.qpa.xcb: could not connect to display :$free" "$work/err" || fail "X: not Qt's reason: $(cat "$work/err")"

expect_no_window "dead Wayland display" WAYLAND_DISPLAY=wayland-gone
grep -q "^notaline: cannot start the window on the display (WAYLAND_DISPLAY=wayland-gone)" "$work/err" \
  || fail "Wayland: $(cat "$work/err")"
grep -q "^The toolkit (Qt) said:" "$work/err" || fail "Wayland: not Qt's reason: $(cat "$work/err")"

expect_no_window "both, neither served" DISPLAY=:$free WAYLAND_DISPLAY=wayland-gone
grep -q "^notaline: cannot start the window on the display (DISPLAY=:$free, WAYLAND_DISPLAY=wayland-gone)" \
  "$work/err" || fail "both: $(cat "$work/err")"
if grep -qF "$xvfb_advice" "$work/err"; then fail "both: a virtual display advised where one is named"; fi

# A platform the user chose, which no package serves.
expect_no_window "a platform of no plugin" QT_QPA_PLATFORM=nosuchplatform
grep -q 'nosuchplatform' "$work/err" || fail "the user's platform: $(cat "$work/err")"

# Two changes of the "Open With" entry at once: a usage error, before any display.
status=0
"$notaline" --add-open-with --remove-open-with >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 2 ]] || fail "two entry changes: exit status $status, not 2"
grep -q "^Usage: notaline" "$work/err" || fail "two entry changes: no usage: $(cat "$work/err")"

# --help and --version answer on standard output, with no display.
"$notaline" --help >"$work/out" || fail "--help: exit status $?"
grep -q "^Usage: notaline \[FILE.jpg\]" "$work/out" || fail "--help: $(cat "$work/out")"
for option in --version --add-open-with --remove-open-with --toggle-open-with; do
  grep -q -- "$option" "$work/out" || fail "--help does not list $option"
done
[[ "$("$notaline" --version)" == "notaline $version" ]] || fail "--version: $("$notaline" --version)"

echo "display_and_options: all passed"
