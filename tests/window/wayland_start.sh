# SPDX-License-Identifier: MIT
# The start shared by the tests that drive the real program under a Wayland
# compositor, sourced as `source wayland_start.sh NAME "$@"` with the test's
# own arguments NOTALINE. A compositor such as sway refuses to run as root:
# a test that sets unprivileged=1 first runs again as the user nobody when
# started as root. Either way it runs inside a session bus of its own (dbus-run-session), with a private
# XDG_RUNTIME_DIR, a fresh $work folder (home, settings, the red photos a.jpg
# and b.jpg without a comment) and $notaline set. A test that cannot run here
# exits with 77, which CTest counts as skipped.

skip() { echo "$test_name: skipped: $*"; exit 77; }
fail() { echo "$test_name: $*" >&2; exit 1; }

test_name=$1
if [[ -z "${NOTALINE_WAYLAND_INNER:-}" ]]; then
  command -v dbus-run-session >/dev/null || skip "no dbus-run-session"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  chmod 755 "$work"
  as_user=()
  if [[ $(id -u) -eq 0 && "${unprivileged:-0}" == 1 ]]; then
    chown nobody:nogroup "$work"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  # Nothing of the caller's desktop leaks in: only what the test sets.
  status=0
  "${as_user[@]}" env -i PATH="$PATH" LANG=C.UTF-8 unprivileged="${unprivileged:-0}" \
    NOTALINE_WAYLAND_INNER=1 NOTALINE_WORK="$work" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    dbus-run-session -- bash "$0" "${@:2}" || status=$?
  exit "$status"
fi

notaline=$2
# In a sanitizer build, what system libraries keep at exit is not ours to report.
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work=$NOTALINE_WORK
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A red picture as large as the pane, which a screenshot cannot mistake for
# anything else of the window.
convert -size 320x240 'xc:rgb(200,40,40)' -quality 90 "jpg:$work/a.jpg"
cp "$work/a.jpg" "$work/b.jpg"

# Every process the test starts is ended at its exit, whatever happened.
started=()
end_all() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap end_all EXIT

# Whether the screenshot $1 shows the red photo at $2,$3.
photo_at() {
  local colour
  colour=$(convert "$1" -depth 8 -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:)
  read -r red green blue <<<"$colour"
  ((red > 170 && green < 80 && blue < 80)) || { echo "$colour"; return 1; }
}

# Waits a while for the process $1 the test started to end, and answers its
# status; a process that does not end fails the test instead of hanging it.
await_end() {
  local _
  for _ in $(seq 300); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return; }
    sleep 0.1
  done
  fail "process $1 did not end within 30 s"
}
