#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The power-cut explorer: what a save leaves on disk if the power goes at any
instant of it.

A save is recorded on a file system mounted from a loop device that lies over
the one file of a recording FUSE daemon (RecordingDisk.c), which logs every
write and every flush the file system sends to its disk. From that log the
explorer rebuilds what the disk may hold after a power cut: at each flush,
everything written before it; between two flushes, any part of the writes
sent since the last one, in any order (every subset of a few, a seeded sample
of more; with --deep, writes torn into 4 KiB pieces as well). Each such crash
state is mounted (which replays the file system's journal) and checked:

  - it mounts, and the file system's own checker finds nothing;
  - each photo is byte for byte its old content or its new one, with that
    version's mode, owner, extended attributes and ACL (the date too, where
    the save keeps it), and no save mark;
  - each backup is absent, or whole and the old photo; present once its photo
    is new;
  - the folder's other files are untouched, and what is left over is only our
    hidden copies (.NAME.notaline.XXXXXX, .NAME.notaline-old.XXXXXX);
  - once the save has returned, every photo is new;
  - the next save on that state tidies what was left and ends right.

exfat-fuse and ntfs-3g keep no journal: a cut in the middle of the file
system's own update of a folder, of a file's record or of $MFTMirr leaves a
state that its checker flags, that does not mount, whose folder lists a
name that cannot be read (an input/output error) or has lost a file the
save never wrote, whatever the program did. Such states, before the save
returned, are counted and named apart as the file system's own tears, never
hidden; every other finding, and every finding once the save has returned,
is a violation, and the run fails.

The control (--control) saves through a shim that turns every flush into a
no-op (NoFlush.c): the explorer must report it on every file system.

Needs root, /dev/fuse and loop devices; skips (exit 77) with the reason where
they are missing. Whatever fails, nothing is left mounted or attached.
"""

import argparse
import atexit
import hashlib
import itertools
import json
import os
import random
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77
BLOCK = 4096

# The file systems: how to make one in an image, mount it from a device, and
# check it. "fuse" marks those served by a FUSE daemon on the device.
FILE_SYSTEMS = {
    "ext4-ordered": dict(size=64, mkfs=["mkfs.ext4", "-q", "-F"], options="data=ordered"),
    "ext4-writeback": dict(size=64, mkfs=["mkfs.ext4", "-q", "-F"], options="data=writeback"),
    # Where the control is caught whatever ext4's rename heuristic does.
    "ext4-noauto": dict(size=64, mkfs=["mkfs.ext4", "-q", "-F"], options="noauto_da_alloc"),
    # Smaller than mkfs.xfs makes for users, as for the file systems' own
    # test suite (its variables let it): each crash state copies less.
    "xfs": dict(size=64, mkfs=["mkfs.xfs", "-q", "-f"], options="",
                environment=dict(TEST_DIR="/", TEST_DEV="/dev/null", QA_CHECK_FS="1")),
    "btrfs": dict(size=128, mkfs=["mkfs.btrfs", "-q", "-f"], options=""),
    "exfat-fuse": dict(size=64, mkfs=["mkfs.exfat"], fuse=["mount.exfat-fuse"], tears=True),
    "ntfs-3g": dict(size=64, mkfs=["mkntfs", "-Q", "-F"], fuse=["ntfs-3g"], tears=True),
}
CHECKERS = {
    "ext4": lambda image: ["e2fsck", "-fn", image],
    "xfs": lambda image: ["xfs_repair", "-n", "-f", image],
    "btrfs": lambda image: ["btrfs", "check", "--readonly", image],
    "exfat": lambda image: ["fsck.exfat", "-n", image],
    "ntfs": lambda image: ["ntfsfix", "-n", image],
}


def family(name):
    return name.split("-")[0]


# The saves: what the folder holds before, and the command, run in the
# mount's root. PHOTOS is how many photos "photos/" holds.
SAVES = {
    "set": dict(photos=1, command=["set", "--text", "new comment", "photos/p0.jpg"]),
    "set-backup": dict(photos=1, command=["set", "--backup", "--text", "new comment", "photos/p0.jpg"], backup=True),
    "set-keep-date": dict(photos=1, command=["set", "--keep-date", "--text", "new comment", "photos/p0.jpg"],
                          keep_date=True),
    "set-readonly": dict(photos=1, command=["set", "--readonly", "--text", "new comment", "photos/p0.jpg"]),
    "description": dict(photos=1, command=["set", "--description", "--text", "a description", "photos/p0.jpg"]),
    "set-r-backup": dict(photos=20, command=["set", "-r", "--backup", "--text", "new comment", "photos"], backup=True),
    "remove-r": dict(photos=5, command=["remove", "-r", "photos"]),
    "import": dict(photos=3, command=["import", "table.csv"]),
    "links-attributes": dict(photos=1, command=["set", "--text", "new comment", "photos/p0.jpg"], links=True),
}
DEFAULT_SAVES = ["set", "set-backup", "set-keep-date", "set-readonly", "description", "set-r-backup", "remove-r",
                 "import", "links-attributes"]
HIDDEN = re.compile(r"^\.(.+)\.notaline(-old)?\.[A-Za-z0-9]{6}$")
MARK_ATTRIBUTE = "user.notaline.save"


def quiet(cli, command):
    return [cli, command[0], "-q"] + command[1:]


class Skip(Exception):
    pass


def run(arguments, check=True, env=None, cwd=None, timeout=120):
    done = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, cwd=cwd,
                          timeout=timeout)
    if check and done.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, arguments))}: exit {done.returncode}: "
                           f"{done.stdout.decode(errors='replace')[-400:]}")
    return done


# Everything mounted or attached, undone at exit whatever happened: each is
# noted before it is made, so that a stop in the middle of a mount or of
# losetup leaves nothing unseen. The file systems go first, then the loop
# devices (found by their image), then the recording daemons' mounts.
class Cleanup:
    def __init__(self):
        self.mounts = []
        self.images = []
        self.daemon_mounts = []
        self.daemons = []

    def attach(self, image):
        if image not in self.images:
            self.images.append(image)
        return run(["losetup", "--find", "--show", "--direct-io=off", image]).stdout.decode().strip()

    def detach(self, device):
        for attempt in range(50):
            if run(["losetup", "-d", device], check=False).returncode == 0:
                break
            time.sleep(0.05)

    def detach_image(self, image):
        listed = run(["losetup", "-n", "-O", "NAME", "-j", image], check=False).stdout.decode().split()
        for device in listed:
            self.detach(device)

    def mounting(self, point, daemon=False):
        (self.daemon_mounts if daemon else self.mounts).append(point)

    def unmount(self, point):
        for attempt in range(50):
            if not os.path.ismount(point):
                break
            if run(["umount", point], check=False).returncode == 0:
                break
            time.sleep(0.1)
        if os.path.ismount(point):
            run(["umount", "-l", point], check=False)
        for noted in (self.mounts, self.daemon_mounts):
            if point in noted:
                noted.remove(point)

    def everything(self):
        for point in reversed(list(self.mounts)):
            self.unmount(point)
        for image in reversed(list(self.images)):
            self.detach_image(image)
        self.images.clear()
        for point in reversed(list(self.daemon_mounts)):
            self.unmount(point)
        for daemon in self.daemons:
            if daemon.poll() is None:
                daemon.kill()
                daemon.wait()


CLEANUP = Cleanup()


def require_machine():
    if os.geteuid() != 0:
        raise Skip("needs root to mount file systems")
    if not os.path.exists("/dev/fuse"):
        raise Skip("no /dev/fuse")
    if not os.path.exists("/dev/loop-control") and not os.path.exists("/dev/loop0"):
        raise Skip("no loop devices")
    probe = tempfile.NamedTemporaryFile(dir=SCRATCH)
    os.truncate(probe.name, 1 << 20)
    try:
        CLEANUP.detach(CLEANUP.attach(probe.name))
    except RuntimeError as error:
        raise Skip(f"no loop device can be attached: {error}")


# --- photos and their expected versions ------------------------------------

def make_photo(path, seed):
    """A JPEG of about 60 KB, of its seed's own noise: several disk blocks."""
    rng = random.Random(seed)
    width, height = 256, 192
    pixels = bytearray(rng.getrandbits(8) for _ in range(width * height * 3))
    with tempfile.NamedTemporaryFile(suffix=".ppm", dir=SCRATCH) as ppm:
        ppm.write(b"P6 %d %d 255\n" % (width, height) + bytes(pixels))
        ppm.flush()
        jpeg = run(["cjpeg", "-quality", "90", ppm.name]).stdout
    with open(path, "wb") as out:
        out.write(jpeg)


def populate(root, save, cli):
    """The folder before the save: photos with an old comment, a file and a
    subfolder of the user's, and what the save needs besides."""
    photos = os.path.join(root, "photos")
    os.makedirs(os.path.join(photos, "sub"), exist_ok=True)
    for i in range(save["photos"]):
        path = os.path.join(photos, f"p{i}.jpg")
        make_photo(path, i)
        run(quiet(cli, ["set", "--text", f"old comment {i}", path]))
        os.chmod(path, 0o644)
        os.utime(path, ns=(981173107123456789, 981173107123456789))
    with open(os.path.join(photos, "other.txt"), "w") as other:
        other.write("the user's own file\n" * 100)
    with open(os.path.join(photos, "sub", "inner.txt"), "w") as inner:
        inner.write("in a subfolder\n")
    if "import" in save["command"]:
        with open(os.path.join(root, "table.csv"), "w") as table:
            table.write("SourceFile,Comment\n")
            for i in range(save["photos"]):
                table.write(f"photos/p{i}.jpg,imported {i}\n")


def add_links_and_attributes(root, holds):
    path = os.path.join(root, "photos", "p0.jpg")
    if holds["links"]:
        os.link(path, os.path.join(root, "photos", "p0-link.jpg"))
    if holds["xattrs"]:
        os.setxattr(path, "user.note", b"kept")
    if holds["acl"]:
        run(["setfacl", "-m", "u:65534:r", path])


CONTENTS = {}  # every content a snapshot saw, by its hash


def next_versions(save, before, after, cli, work):
    """For each photo, what the next save makes of its old and of its new
    version, on the test's own disk."""
    expected = {}
    for version in (before, after):
        copy = os.path.join(work, "next")
        shutil.rmtree(copy, ignore_errors=True)
        os.makedirs(os.path.join(copy, "photos"))
        for i in range(save["photos"]):
            with open(os.path.join(copy, f"photos/p{i}.jpg"), "wb") as out:
                out.write(CONTENTS[version[f"photos/p{i}.jpg"]["content"]])
        # The second name of the old photo: still its link where the photo is
        # old, which the walk saves once, by the first name it meets; a file
        # of its own once the save detached it.
        link = os.path.join(copy, "photos/p0-link.jpg")
        if "photos/p0-link.jpg" in version and version is before:
            os.link(os.path.join(copy, "photos/p0.jpg"), link)
        elif "photos/p0-link.jpg" in version:
            with open(link, "wb") as out:
                out.write(CONTENTS[version["photos/p0-link.jpg"]["content"]])
        run(quiet(cli, ["set", "--text", "next comment", "-r", "photos"]), cwd=copy)
        for i in range(save["photos"]):
            with open(os.path.join(copy, f"photos/p{i}.jpg"), "rb") as saved:
                expected.setdefault(f"photos/p{i}.jpg", set()).add(hashlib.sha256(saved.read()).hexdigest())
    shutil.rmtree(copy, ignore_errors=True)
    return expected


def snapshot(root):
    """Every file below root: content, mode, owner, extended attributes, date."""
    files = {}
    names_of = {}  # inode: its link count, and the names listed for it
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [name for name in subfolders if name != "lost+found"]
        for name in names:
            path = os.path.join(folder, name)
            if os.path.relpath(path, root) in files:  # a folder listing a name twice is damaged
                files[os.path.relpath(path, root)]["content"] = "unreadable: listed twice"
                continue
            try:
                status = os.lstat(path)
            except OSError as error:  # listed, yet not there: the folder itself is damaged
                files[os.path.relpath(path, root)] = dict(content=f"unreadable: {error.strerror}", size=0, mode=0,
                                                          owner=None, attributes={}, mtime=0)
                continue
            try:
                attributes = {key: os.getxattr(path, key, follow_symlinks=False)
                              for key in os.listxattr(path, follow_symlinks=False)
                              if key.startswith(("user.", "system.posix_acl"))}
            except OSError:
                attributes = {}
            try:
                with open(path, "rb") as file:
                    content = file.read()
                digest = hashlib.sha256(content).hexdigest()
                CONTENTS[digest] = content
            except OSError as error:
                content, digest = b"", f"unreadable: {error.strerror}"
            names_of.setdefault(status.st_ino, [status.st_nlink, []])[1].append(os.path.relpath(path, root))
            files[os.path.relpath(path, root)] = dict(
                content=digest, size=len(content), mode=stat.S_IMODE(status.st_mode),
                owner=(status.st_uid, status.st_gid), attributes=attributes, mtime=status.st_mtime_ns)
    # Every name of a file lies in the tree: a file listed under more or
    # fewer names than it counts links shows a damaged folder, whose index
    # and the file's record disagree (NTFS).
    for links, listed in names_of.values():
        if len(listed) != links:
            for path in listed:
                files[path]["content"] = f"unreadable: listed under {len(listed)} names, with {links} links"
    return files


# --- the log and the crash states --------------------------------------------

def read_log(path):
    records = []
    with open(path, "rb") as log:
        data = log.read()
    at = 0
    while at + 13 <= len(data):
        kind = chr(data[at])
        offset, length = struct.unpack_from("<QI", data, at + 1)
        at += 13
        payload = b""
        if kind in "WM":
            payload = data[at:at + length]
            at += length
        records.append((kind, offset, payload))
    return records


def epochs(records):
    """The writes between flushes, from the save's start on: a list of
    (writes, durable writes before them, after the save returned)."""
    durable = []
    pending = []
    started = False
    returned = False
    found = []
    for kind, offset, payload in records:
        if kind == "M":
            # A cut at the mark keeps what was flushed before it.
            if payload.strip() == b"start":
                started = True
            elif payload.strip() == b"returned":
                returned = True
            found.append(([], list(durable), returned))
            continue
        if kind == "W":
            pending.append((offset, payload))
        elif kind == "F":
            if started and pending:
                found.append((pending, list(durable), returned))
            durable += pending
            pending = []
    if pending:
        found.append((pending, list(durable), returned))
    return found


def torn(writes):
    pieces = []
    for offset, payload in writes:
        for start in range(0, len(payload), BLOCK):
            pieces.append((offset + start, payload[start:start + BLOCK]))
    return pieces


def subsets(count, rng, deep):
    """Which of `count` writes in flight reach the disk: every subset of a
    few (all of them for up to 8 with --deep, 3 without), else a seeded
    sample of in-order prefixes, all-but-one, contiguous holes and random
    subsets."""
    if count == 0:
        return [()]
    every = 8 if deep else 3
    if count <= every:
        return [tuple(i for i in range(count) if mask >> i & 1) for mask in range(1 << count)]
    indexes = list(range(count))
    chosen = {tuple(indexes), ()}
    sample = 48 if deep else 6
    kinds = itertools.cycle(["prefix", "all-but-one", "hole", "random"])
    attempts = 0
    while len(chosen) < sample + 2 and attempts < sample * 10:
        attempts += 1
        kind = next(kinds)
        if kind == "prefix":
            chosen.add(tuple(indexes[:rng.randrange(1, count)]))
        elif kind == "all-but-one":
            left = rng.randrange(count)
            chosen.add(tuple(i for i in indexes if i != left))
        elif kind == "hole":
            start = rng.randrange(count)
            end = rng.randrange(start + 1, count + 1)
            chosen.add(tuple(i for i in indexes if not start <= i < end))
        else:
            chosen.add(tuple(i for i in indexes if rng.random() < 0.5))
    return sorted(chosen, key=lambda s: (len(s), s))


def crash_states(records, rng, deep, limit):
    """(description, writes to lay over the base image, after the save
    returned) for each crash state chosen."""
    states = []
    for number, (writes, durable, returned) in enumerate(epochs(records)):
        pieces_of = [("whole", writes)] + ([("torn", torn(writes))] if deep else [])
        for how, pieces in pieces_of:
            for subset in subsets(len(pieces), rng, deep):
                if how == "torn" and len(subset) in (0, len(pieces)):
                    continue  # the same states as whole writes
                states.append((f"flush {number}, {how} writes {len(subset)}/{len(pieces)}",
                               durable + [pieces[i] for i in subset], returned))
    # The save's own states first: the image at every flush, then the rest
    # in a seeded order, up to the limit.
    seen = set()
    unique = []
    for state in states:
        key = hashlib.sha256(repr([(o, hashlib.sha1(p).digest()) for o, p in state[1]]).encode()).digest()
        if key not in seen:
            seen.add(key)
            unique.append(state)
    if limit and len(unique) > limit:
        at_flush = [s for s in unique if s[0].split("writes ")[1].split("/")[0] == s[0].split("/")[1]]
        rest = [s for s in unique if s not in at_flush]
        rng.shuffle(rest)
        unique = (at_flush + rest)[:limit]
    return unique


def build_state(base, writes, path):
    """The base image with `writes` laid over it, as a sparse file."""
    with open(base, "rb") as source, open(path, "wb") as target:
        size = os.fstat(source.fileno()).st_size
        os.truncate(target.fileno(), size)
        at = 0
        while at < size:
            try:
                data = os.lseek(source.fileno(), at, os.SEEK_DATA)
            except OSError:
                break
            hole = os.lseek(source.fileno(), data, os.SEEK_HOLE)
            os.lseek(source.fileno(), data, os.SEEK_SET)
            os.lseek(target.fileno(), data, os.SEEK_SET)
            left = hole - data
            while left > 0:
                copied = os.copy_file_range(source.fileno(), target.fileno(), left, data + (hole - data - left),
                                            data + (hole - data - left))
                if copied <= 0:
                    break
                left -= copied
            at = hole
        for offset, payload in writes:
            os.pwrite(target.fileno(), payload, offset)


# --- mounting ------------------------------------------------------------------

def mount(kind, device, point, recording=False):
    layout = FILE_SYSTEMS[kind]
    os.makedirs(point, exist_ok=True)
    CLEANUP.mounting(point)
    if "fuse" in layout:
        done = run(layout["fuse"] + [device, point], check=False)
    else:
        options = layout["options"] if recording else ""
        done = run(["mount", "-t", family(kind)] + (["-o", options] if options else []) + [device, point],
                   check=False)
    if done.returncode != 0:
        said = [line.strip() for line in done.stdout.decode(errors="replace").splitlines() if line.strip()]
        return [" ".join(said[:2])[:200]] if said else ["mount failed"]
    return None


def make_file_system(kind, image):
    layout = FILE_SYSTEMS[kind]
    with open(image, "wb") as file:
        file.truncate(layout["size"] << 20)
    for program in (layout["mkfs"][0], *layout.get("fuse", [])[:1], CHECKERS[family(kind)]("")[0]):
        if not shutil.which(program):
            raise Skip(f"no {program} here")
    run(layout["mkfs"] + [image], env=dict(os.environ, **layout.get("environment", {})))


def holds_of(kind):
    return dict(links=family(kind) not in ("exfat",), xattrs=family(kind) not in ("exfat",),
                acl=family(kind) not in ("exfat", "ntfs"))


# --- one recording and its states ----------------------------------------------

class Finding(Exception):
    """What is wrong with a state; `torn` where it shows the file system's
    own metadata damaged: a file the save never wrote lost or changed, a
    file listed that cannot be read, an input/output error."""

    def __init__(self, what, torn=False):
        super().__init__(what)
        self.torn = torn


def check_state(save, before, after, state_returned, root):
    """Raises Finding with what is wrong in the mounted state at root."""
    problems = []
    now = snapshot(root)
    photos = [f"photos/p{i}.jpg" for i in range(save["photos"])]
    for photo in photos:
        got = now.get(photo)
        old, new = before[photo], after[photo]
        if got is None:
            problems.append(f"{photo} is gone")
            continue
        version = "old" if got["content"] == old["content"] else "new" if got["content"] == new["content"] else None
        if version is None:
            problems.append(f"{photo} is neither old nor new ({got['size']} bytes)")
            continue
        like = old if version == "old" else new
        for key in ("mode", "owner", "attributes"):
            if got[key] != like[key]:
                problems.append(f"{photo} is {version} but its {key} is {got[key]}, not {like[key]}")
        if version == "new" and save.get("keep_date") and got["mtime"] != old["mtime"]:
            problems.append(f"{photo} is new without the old date")
        if MARK_ATTRIBUTE in got["attributes"]:
            problems.append(f"{photo} carries the save mark")
        if state_returned and version != "new":
            problems.append(f"{photo} is old after the save returned")
        if save.get("backup"):
            backup = now.get(photo + ".bak")
            if backup is None and version == "new":
                problems.append(f"{photo} is new without its backup")
            if backup is not None and backup["content"] != old["content"]:
                problems.append(f"{photo}.bak is not the old photo ({backup['size']} bytes)")
            if backup is not None and MARK_ATTRIBUTE in backup["attributes"]:
                problems.append(f"{photo}.bak carries the save mark")
    unreadable = [f"{path} cannot be read ({entry['content'].split(': ', 1)[1]})" for path, entry in now.items()
                  if entry["content"].startswith("unreadable")]
    torn = bool(unreadable)
    for path, was in before.items():
        if path in photos or path.endswith(".bak") or path.startswith("photos/p0-link"):
            continue
        if path not in now or now[path]["content"] != was["content"]:
            problems.append(f"{path}, not the save's, changed")
            torn = True
    for path in now:
        if path in before or path in after:
            continue
        if not HIDDEN.match(os.path.basename(path)):
            problems.append(f"{path} is left over")
    if problems:
        raise Finding("; ".join((problems + unreadable)[:4]), torn)
    return "; ".join(unreadable)


def next_save_ends_right(save, root, cli, expected_next):
    """The next save on the state: tidies what was left and ends right."""
    command = ["set", "--text", "next comment"] + (["--backup"] if save.get("backup") else []) + ["-r", "photos"]
    done = run(quiet(cli, command), check=False, cwd=root)
    if done.returncode != 0:
        said = done.stdout.decode(errors="replace").strip()
        raise Finding("the next save failed: " + said[-200:], "Input/output error" in said)
    now = snapshot(root)
    for i in range(save["photos"]):
        photo = f"photos/p{i}.jpg"
        if now.get(photo, {}).get("content") not in expected_next[photo]:
            raise Finding(f"after the next save {photo} is not the next version")
    left = [path for path in now if HIDDEN.match(os.path.basename(path))]
    if left:
        # A name that the file system lists and opens but cannot remove
        # (ENOENT) shows its folder's index and the file's record at odds.
        try:
            os.unlink(os.path.join(root, left[0]))
            unremovable = False
        except OSError as error:
            unremovable = f" (it cannot be removed: {error.strerror})"
        raise Finding(f"after the next save {left[0]} is left over{unremovable or ''}", bool(unremovable))


def explore(kind, save_name, args, cli, daemon, rng, report):
    save = SAVES[save_name]
    layout = FILE_SYSTEMS[kind]
    work = tempfile.mkdtemp(prefix=f"{kind}-{save_name}-", dir=SCRATCH)
    started = time.monotonic()
    try:
        base = os.path.join(work, "base.img")
        make_file_system(kind, base)
        holds = holds_of(kind)

        # The folder before the save, and on the test's own disk what the save
        # and the next one make of it.
        device = CLEANUP.attach(base)
        point = os.path.join(work, "mnt")
        refusal = mount(kind, device, point)
        if refusal:
            raise Skip(f"{kind} does not mount here: {refusal[0]}")
        populate(point, save, cli)
        if save.get("links"):
            add_links_and_attributes(point, holds)
        before = snapshot(point)
        CLEANUP.unmount(point)
        CLEANUP.detach(device)

        # The recording.
        recorded = os.path.join(work, "recorded.img")
        shutil.copyfile(base, recorded)
        log = os.path.join(work, "disk.log")
        fuse_point = os.path.join(work, "disk")
        os.makedirs(fuse_point)
        CLEANUP.mounting(fuse_point, daemon=True)
        process = subprocess.Popen([daemon, recorded, log, fuse_point], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        CLEANUP.daemons.append(process)
        for attempt in range(100):
            if os.path.exists(os.path.join(fuse_point, "mark")):
                break
            time.sleep(0.02)
        device = CLEANUP.attach(os.path.join(fuse_point, "disk.img"))
        refusal = mount(kind, device, point, recording=True)
        if refusal:
            raise RuntimeError(f"{kind} does not mount on the recorded disk: {refusal[0]}")
        with open(os.path.join(fuse_point, "mark"), "w") as mark:
            mark.write("start")
        environment = dict(os.environ)
        if args.control:
            environment["LD_PRELOAD"] = args.noflush
        done = run(quiet(cli, save["command"]), check=False, env=environment, cwd=point)
        with open(os.path.join(fuse_point, "mark"), "w") as mark:
            mark.write("returned")
        if done.returncode != 0:
            raise RuntimeError(f"the save failed: {done.stdout.decode(errors='replace')[-300:]}")
        after = snapshot(point)
        CLEANUP.unmount(point)
        CLEANUP.detach(device)
        CLEANUP.unmount(fuse_point)
        process.wait(timeout=30)

        # What the next save makes of the old and of the new version.
        expected_next = next_versions(save, before, after, cli, work)

        records = read_log(log)
        states = crash_states(records, rng, args.deep, 0 if args.deep else args.states)
        counts = dict(states=len(states), violations=0, tears=0)
        examples = []
        state_image = os.path.join(work, "state.img")
        for description, writes, returned in states:
            build_state(base, writes, state_image)
            verdict = check_one(kind, save, before, after, returned, state_image, point, cli, expected_next)
            if verdict:
                category, what = verdict
                counts[category] += 1
                if args.keep_failed and category == "violations":
                    os.makedirs(args.keep_failed, exist_ok=True)
                    kept = os.path.join(args.keep_failed, f"{kind}-{save_name}-{counts[category]}.img")
                    build_state(base, writes, kept)
                    what += f" (kept as {kept})"
                if len(examples) < 3:
                    examples.append(f"{category[:-1]} at {description}: {what}")
        counts["seconds"] = round(time.monotonic() - started, 1)
        counts["writes"] = sum(1 for r in records if r[0] == "W")
        counts["flushes"] = sum(1 for r in records if r[0] == "F")
        report(kind, save_name, counts, examples)
        return counts
    finally:
        CLEANUP.everything()
        if not os.environ.get("POWERCUT_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


def check_one(kind, save, before, after, returned, image, point, cli, expected_next):
    """None for a state that keeps every promise; else ("violations", why), or
    on a file system that tears its own metadata, before the save returned,
    ("tears", why) for a state torn by it (see the top), with what else was
    found there. The state is checked, then saved again, then checked by the
    file system's own checker: one mount for both saves' checks."""
    # Before the save returned, on a file system without a journal; after it,
    # nothing is the file system's alone.
    tears = FILE_SYSTEMS[kind].get("tears", False) and not returned
    device = CLEANUP.attach(image)
    finding = None
    torn = False
    unreadable = ""
    try:
        refusal = mount(kind, device, point)
        if refusal:
            return ("tears" if tears else "violations", f"does not mount: {refusal[0]}")
        try:
            unreadable = check_state(save, before, after, returned, point)
            torn = bool(unreadable)
            next_save_ends_right(save, point, cli, expected_next)
            finding = unreadable or None
        except Finding as found:
            finding, torn = "; ".join(what for what in (unreadable, str(found)) if what), torn or found.torn
        except OSError as error:
            finding, torn = f"cannot be read: {error}", True
        finally:
            CLEANUP.unmount(point)
    finally:
        CLEANUP.detach(device)
    checked = run(CHECKERS[family(kind)](image), check=False)
    damage = None
    if checked.returncode != 0:
        lines = [line for line in checked.stdout.decode(errors="replace").splitlines() if line.strip()]
        damage = f"its checker: {lines[-1] if lines else checked.returncode}"
    if tears and (damage or torn):
        return ("tears", "; ".join(what for what in (damage, finding) if what))
    if finding or damage:
        return ("violations", finding or damage)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--daemon", required=True)
    parser.add_argument("--noflush", required=True)
    parser.add_argument("--scratch", default=os.environ.get("NOTALINE_SCRATCH", "/var/tmp"))
    parser.add_argument("--file-systems", default=",".join(k for k in FILE_SYSTEMS if k != "ext4-noauto"))
    parser.add_argument("--saves", default=",".join(DEFAULT_SAVES))
    parser.add_argument("--states", type=int, default=12, help="the most crash states of one recording")
    parser.add_argument("--deep", action="store_true", help="every subset of up to 8 writes, and torn writes")
    parser.add_argument("--control", action="store_true", help="save without flushes: must be caught")
    parser.add_argument("--seed", type=int, default=36)
    parser.add_argument("--json", help="write the figures there")
    parser.add_argument("--keep-failed", metavar="DIR", help="keep there the image of each state that failed")
    args = parser.parse_args()
    args.cli, args.daemon, args.noflush = map(os.path.abspath, (args.cli, args.daemon, args.noflush))

    global SCRATCH
    SCRATCH = tempfile.mkdtemp(prefix="notaline-powercut-", dir=args.scratch)
    atexit.register(lambda: (CLEANUP.everything(),
                             os.environ.get("POWERCUT_KEEP") or shutil.rmtree(SCRATCH, ignore_errors=True)))
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, lambda *_: sys.exit(130))
    try:
        require_machine()
    except Skip as reason:
        print(f"powercut: skipped: {reason}")
        return SKIP

    rng = random.Random(args.seed)
    figures = []

    def report(kind, save_name, counts, examples):
        figures.append(dict(file_system=kind, save=save_name, **counts))
        print(f"{kind:15} {save_name:17} {counts['states']:4} states {counts['violations']:4} violations "
              f"{counts['tears']:3} tears  {counts['writes']:5} writes {counts['flushes']:4} flushes "
              f"{counts['seconds']:6}s", flush=True)
        for example in examples:
            print(f"    {example}", flush=True)

    skipped = []
    for kind in args.file_systems.split(","):
        for save_name in args.saves.split(","):
            try:
                explore(kind, save_name, args, args.cli, args.daemon, rng, report)
            except Skip as reason:
                skipped.append(f"{kind}: {reason}")
                print(f"{kind:15} {save_name:17} skipped: {reason}", flush=True)
                break
    if args.json:
        with open(args.json, "w") as out:
            json.dump(figures, out, indent=1)
    violations = sum(f["violations"] for f in figures)
    if args.control:
        missed = sorted({f["file_system"] for f in figures} - {f["file_system"] for f in figures if f["violations"]})
        print(f"powercut: control caught on {len({f['file_system'] for f in figures}) - len(missed)} file systems"
              + (f", missed on {', '.join(missed)}" if missed else ""))
        return 1 if missed or not figures else 0
    print(f"powercut: {sum(f['states'] for f in figures)} states, {violations} violations, "
          f"{sum(f['tears'] for f in figures)} tears of the file systems' own metadata")
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main())
