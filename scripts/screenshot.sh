#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes pictures of the real window on a virtual X display, showing the
# sample picture's comment: docs/screenshot.png at the usual density and
# docs/screenshot-scale2.png at twice that (QT_SCALE_FACTOR=2). With
# --languages, instead one picture of the window in each language it is
# translated into, BUILD_DIR/screenshots/LANG.png, to look at whether every
# text fits.
# Usage: scripts/screenshot.sh [BUILD_DIR] [--languages]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
languages=${2:-}

if [[ -z "${NOTALINE_XVFB_INNER:-}" ]]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target notaline notaline_translations
  # The window asks for its design place, 555, 181 (1110, 362 at scale 2),
  # and no window manager moves it: the screen must reach past it.
  NOTALINE_XVFB_INNER=1 exec xvfb-run -a -s "-screen 0 2048x1280x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh settings folder: the window as a first start shows it.
export HOME=$work XDG_CONFIG_HOME=$work

# shoot SCALE FILE
shoot() {
  QT_SCALE_FACTOR=$1 "$build/src/notaline" data/sample.jpg &
  local pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^sample\.jpg$' | head -n 1)
  sleep 1  # let the first paint finish
  mkdir -p "$(dirname "$2")"
  import -window "$window" "$2"
  kill "$pid"
  wait "$pid" || true  # ended by the kill above
  echo "$2"
}

if [[ "$languages" == --languages ]]; then
  # LANGUAGE picks the window's language in any locale but C.
  export LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES=
  for language in $(grep -v '^#' translations/LINGUAS); do
    LANGUAGE=$language shoot 1 "$build/screenshots/$language.png"
  done
  exit 0
fi
shoot 1 docs/screenshot.png
shoot 2 docs/screenshot-scale2.png
