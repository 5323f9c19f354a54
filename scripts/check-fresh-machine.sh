#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's two commands on a machine nobody prepared: makes a fresh
# Debian 12 root (debootstrap's minimal variant, from this machine's own apt
# sources), copies the working tree into it as a user would unpack it (no
# build folders, no git history), and runs there, as root, with /tmp a tmpfs:
#
#   bash scripts/run.sh     must build and reach the window, or, with no
#                           display, the message that says so
#   bash scripts/test.sh    must pass
#
# It reports each command's outcome and time, and exits non-zero when either
# fails. Run as root, on request (about half an hour on 2 cores, most of it
# the test suite); loop devices and /dev/fuse are lent to the root so the
# file-system tests run there too.
#
#   scripts/check-fresh-machine.sh [--keep] [FOLDER]
#
# FOLDER (default /var/tmp/notaline-fresh) is made anew; --keep leaves the
# root there afterwards for a look, everything unmounted.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

keep=0
if [[ ${1:-} == --keep ]]; then
  keep=1
  shift
fi
root=${1:-/var/tmp/notaline-fresh}

if [[ $(id -u) -ne 0 ]]; then
  echo "check-fresh-machine: run it as root (debootstrap, chroot and mounts need it)" >&2
  exit 1
fi
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

source scripts/apt-archive.sh

mounts=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount -l "${mounts[i]}" 2>/dev/null || true
  done
  if ((!keep)); then
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

mount_into_root() {
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

# One command of the README, as a new user runs it in the fresh root: a
# login shell's environment, no terminal, the working tree as the folder.
run_in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/notaline && $1" </dev/null
}

archive=$(archive_of_apt_sources)
if [[ -z $archive ]]; then
  echo "check-fresh-machine: no Debian archive found in this machine's apt sources" >&2
  exit 1
fi

rm -rf --one-file-system "$root"
started=$SECONDS
echo "check-fresh-machine: debootstrap --variant=minbase bookworm from $archive"
debootstrap --variant=minbase bookworm "$root" "$archive" >"$root.debootstrap.log" 2>&1 || {
  tail -n 20 "$root.debootstrap.log" >&2
  exit 1
}
echo "check-fresh-machine: fresh root made in $((SECONDS - started)) s"

cp -a /etc/apt/sources.list* "$root/etc/apt/" 2>/dev/null || true
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$root/root/notaline"
tar -C "$source" --exclude='./build*' --exclude='./.git' --exclude='./out' -c . | tar -C "$root/root/notaline" -x

mount_into_root /proc -t proc proc
mount_into_root /sys --rbind /sys
mount_into_root /dev --rbind /dev
mount_into_root /tmp -t tmpfs -o mode=1777,size=4g tmpfs

status=0
report=()

started=$SECONDS
if run_in_root 'bash scripts/run.sh' >"$root.run.log" 2>&1; then
  outcome="started the window"
elif grep -q 'xvfb-run' "$root.run.log" && [[ -x $root/root/notaline/build/src/notaline ]]; then
  outcome="built, and without a display said so: $(grep -m1 '^notaline: ' "$root.run.log")"
else
  outcome="FAILED (see $root.run.log)"
  status=1
fi
report+=("bash scripts/run.sh: $outcome, $((SECONDS - started)) s")

started=$SECONDS
if run_in_root 'bash scripts/test.sh' >"$root.test.log" 2>&1; then
  outcome="passed: $(grep -E 'tests passed' "$root.test.log" | tr '\n' ';' | sed 's/;$//')"
else
  outcome="FAILED (see $root.test.log)"
  status=1
fi
report+=("bash scripts/test.sh: $outcome, $((SECONDS - started)) s")

printf 'check-fresh-machine: %s\n' "${report[@]}"
exit "$status"
