# SPDX-License-Identifier: MIT
# The start shared by the tests that drive the real program on a virtual X
# display, sourced as `source xvfb_start.sh WIDTHxHEIGHT "$@"` with the
# test's own arguments NOTALINE X11_CLOSE_WINDOW. Outside a virtual display
# it runs the test again on a virtual display of its own with a screen of
# that size; inside, it sets $notaline and $close_window, and a fresh $work
# folder holding the home and settings folders and $work/original.jpg, a
# small real picture without a comment.

# The server picks its display number itself and tells it (-displayfd):
# xvfb-run -a picks a free number first and starts the server after, and two
# tests starting at once took the same one, the second then talking to the
# first's server until that went away.
if [[ -z "${NOTALINE_XVFB_INNER:-}" ]]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do
    [[ -s "$display_file" ]] && break
    sleep 0.05
  done
  display=$(head -n 1 "$display_file")
  rm -f "$display_file"
  [[ -n "$display" ]] || { kill "$xvfb" 2>/dev/null; echo "$0: Xvfb did not start" >&2; exit 1; }
  status=0
  NOTALINE_XVFB_INNER=1 DISPLAY=":$display" "$0" "${@:2}" || status=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null || true
  exit "$status"
fi

notaline=$2
close_window=$3
# In a sanitizer build, what system libraries keep at exit is not ours to report.
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

{ printf 'P6\n16 12\n255\n'; head -c $((16 * 12 * 3)) /dev/zero | tr '\0' '\200'; } > "$work/grey.ppm"
cjpeg -quality 80 "$work/grey.ppm" > "$work/original.jpg"
