#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Mounts a fresh ext4 file system, journalled and with the default options as
# a desktop's disk has them, on a loop device, and prints where. The disks of
# build machines are often mounted otherwise (no journal, `discard`), which
# changes what freeing and flushing files cost; the many-file figures in the
# docs/BENCHMARKS.md are taken on such a scratch file system.
#
#   dir=$(bench/scratch-ext4.sh [SIZE]) && NOTALINE_BENCH_DIR=$dir bench/compare.sh
#   bench/scratch-ext4.sh --remove
#
# SIZE defaults to 4G (the tree and its copy need about 3 GB). Needs root.
set -euo pipefail

image=/var/tmp/notaline-scratch.ext4
mountpoint=/mnt/notaline-scratch

if [[ ${1:-} == --remove ]]; then
  umount "$mountpoint" 2>/dev/null || true
  rm -f "$image"
  rmdir "$mountpoint" 2>/dev/null || true
  exit 0
fi

if ! mountpoint -q "$mountpoint"; then
  truncate -s "${1:-4G}" "$image"
  mkfs.ext4 -q -F "$image"
  mkdir -p "$mountpoint"
  mount -o loop "$image" "$mountpoint"
fi
echo "$mountpoint"
