#!/usr/bin/env bash
# Takes a picture of the real window on a virtual X display, showing the
# sample picture's comment, into docs/screenshot.png.
# Usage: scripts/screenshot.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [[ -z "${NOTALINE_XVFB_INNER:-}" ]]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target notaline
  NOTALINE_XVFB_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh settings folder: the window as a first start shows it.
export HOME=$work XDG_CONFIG_HOME=$work

"$build/src/window/notaline" data/sample.jpg &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^sample\.jpg$' | head -n 1)
sleep 1  # let the first paint finish
mkdir -p docs
import -window "$window" docs/screenshot.png
kill "$pid"
echo "docs/screenshot.png"
