#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The explorer leaves nothing mounted or attached whatever stops it: it is
# stopped (SIGTERM, then SIGINT) at several moments of a recording and of
# its checks, and each time no mount, loop device or FUSE daemon of its
# scratch folder may remain.
# Usage: cleanup_test.sh EXPLORER-COMMAND...   (exit 77: skipped)
set -euo pipefail
if [[ $(id -u) -ne 0 || ! -e /dev/fuse ]]; then
  echo "skipped: needs root and /dev/fuse"
  exit 77
fi
scratch=$(mktemp -d "${NOTALINE_SCRATCH:-/var/tmp}/notaline-powercut-cleanup.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

leftovers() {
  grep -F "$scratch" /proc/self/mountinfo || true
  losetup -a | grep -F "$scratch" || true
  pgrep -af "notaline-recording-disk .*$scratch" || true
}

failed=0
for signal in TERM INT; do
  for delay in 1 2.5 4; do
    "$@" --scratch "$scratch" --file-systems exfat-fuse,ext4-ordered --saves set-r-backup >/dev/null 2>&1 &
    explorer=$!
    sleep "$delay"
    kill -s "$signal" "$explorer" 2>/dev/null || true
    wait "$explorer" || true
    left=$(leftovers)
    if [[ -n $left ]]; then
      echo "stopped by SIG$signal after ${delay}s, left behind:"
      echo "$left"
      failed=1
      # Tidy up for the next round, as a user would.
      grep -F "$scratch" /proc/self/mountinfo | awk '{print $5}' | sort -r | xargs -r -n1 umount -l || true
      losetup -a | grep -F "$scratch" | cut -d: -f1 | xargs -r -n1 losetup -d || true
    fi
  done
done
[[ $failed -eq 0 ]] && echo "nothing left behind"
exit "$failed"
