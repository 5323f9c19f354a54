# SPDX-License-Identifier: MIT
# The start shared by the tests that drive the real program on a virtual X
# display, sourced as `source xvfb_start.sh WIDTHxHEIGHT "$@"` with the
# test's own arguments NOTALINE X11_CLOSE_WINDOW. Outside a virtual display
# it runs the test again under xvfb-run with a screen of that size; inside,
# it sets $notaline and $close_window, and a fresh $work folder holding the
# home and settings folders and $work/original.jpg, a small real picture
# without a comment.

if [[ -z "${NOTALINE_XVFB_INNER:-}" ]]; then
  NOTALINE_XVFB_INNER=1 exec xvfb-run -a -s "-screen 0 ${1}x24" "$0" "${@:2}"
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
