// SPDX-License-Identifier: MIT
#include "ScratchMount.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace notaline::test {

const std::vector<FileSystemKind>& FileSystemKinds()
{
    // The loop file systems are mounted through mount(8), whose loop device
    // goes with the unmount; a FUSE one that takes a device gets its own.
    // What each keeps was measured, except for the kernel's vfat, exfat and
    // ntfs3, which the machine measured on had not: those keep read-only as
    // the file's read-only attribute, and their attributes and ACLs are
    // left untried.
    static const std::vector<FileSystemKind> kinds = {
        {.Name = "ext4", .Mount = R"sh(mkfs.ext4 -q -F "$IMG" && mount -o loop "$IMG" "$DIR")sh"},
        {.Name = "btrfs", .Mount = R"sh(mkfs.btrfs -q "$IMG" && mount -o loop "$IMG" "$DIR")sh"},
        {.Name = "xfs", .Mount = R"sh(mkfs.xfs -q "$IMG" && mount -o loop "$IMG" "$DIR")sh"},
        {.Name = "f2fs", .Mount = R"sh(mkfs.f2fs -q "$IMG" && mount -t f2fs -o loop "$IMG" "$DIR")sh"},
        {.Name = "tmpfs", .Mount = R"sh(mount -t tmpfs -o size=256m notaline-test "$DIR")sh"},
        {.Name = "vfat",
         .Mount = R"sh(mkfs.vfat -F 32 "$IMG" && mount -t vfat -o loop "$IMG" "$DIR")sh",
         .HoldsAttributes = false,
         .HoldsAcls = false},
        {.Name = "exfat",
         .Mount = R"sh(mkfs.exfat "$IMG" && mount -t exfat -o loop "$IMG" "$DIR")sh",
         .HoldsAttributes = false,
         .HoldsAcls = false},
        {.Name = "ntfs3",
         .Mount = R"sh(mkntfs -Q -F "$IMG" && mount -t ntfs3 -o loop "$IMG" "$DIR")sh",
         .HoldsAttributes = false,
         .HoldsAcls = false},
        {.Name = "ntfs_3g",
         .Mount = R"sh(mkntfs -Q -F "$IMG" && losetup -f --show "$IMG" >"$LOOP" && ntfs-3g "$(cat "$LOOP")" "$DIR")sh",
         .KeepsReadOnly = false,
         .HoldsAcls = false},
        {.Name = "exfat_fuse",
         .Mount =
             R"sh(mkfs.exfat "$IMG" && losetup -f --show "$IMG" >"$LOOP" && mount.exfat-fuse "$(cat "$LOOP")" "$DIR")sh",
         .KeepsReadOnly = false,
         .HoldsAttributes = false,
         .HoldsAcls = false},
        {.Name = "fusefat",
         .Mount = R"sh(mkfs.vfat -F 32 "$IMG" && fusefat -o rw+ "$IMG" "$DIR")sh",
         .KeepsReadOnly = false,
         .HoldsAttributes = false,
         .HoldsAcls = false,
         .WriterMayLose = "once another program opens a file, even to read it, fusefat reads zeros through the save's "
                          "handle",
         .ManyFiles = 30},
        {.Name = "bindfs", .Mount = R"sh(bindfs "$SRC" "$DIR")sh"},
        // sshfs without a network: it speaks SFTP straight to the server
        // program, which serves the folder "$SRC".
        {.Name = "sshfs",
         .Mount =
             R"sh(test -x /usr/lib/openssh/sftp-server && command -v sshfs socat >/dev/null || { echo "needs sshfs, socat and openssh-sftp-server"; exit 1; }
            setsid socat EXEC:/usr/lib/openssh/sftp-server "EXEC:sshfs -o passive\,allow_other localhost\:$SRC $DIR" </dev/null &
            for i in $(seq 50); do mountpoint -q "$DIR" && exit 0; sleep 0.1; done; echo "sshfs did not mount"; exit 1)sh",
         .HoldsAttributes = false,
         .HoldsAcls = false},
        // rclone as its users mount a remote, here a local folder, without
        // its file cache.
        {.Name = "rclone",
         .Mount = R"sh(command -v rclone >/dev/null || { echo "needs rclone"; exit 1; }
            rclone mount --config /dev/null --allow-other --daemon "$SRC" "$DIR" || exit 1
            for i in $(seq 50); do mountpoint -q "$DIR" && exit 0; sleep 0.1; done; echo "rclone did not mount"; exit 1)sh",
         .KeepsReadOnly = false,
         .HoldsAttributes = false,
         .HoldsAcls = false},
    };
    return kinds;
}

void PrintTo(const FileSystemKind& kind, std::ostream* out)
{
    *out << kind.Name;
}

ScratchMount::ScratchMount(const FileSystemKind& kind) : root_(scratch_.path() / "mount")
{
    std::filesystem::create_directory(root_);
    std::filesystem::create_directory(scratch_.path() / "source");
    std::ofstream(scratch_.file("image")).close();
    std::filesystem::resize_file(scratch_.path() / "image", 300 << 20);
    mounted_ = RunScript("mount", kind.Mount);
    if (!mounted_) {
        std::ifstream log(scratch_.file("mount.log"));
        for (std::string line; std::getline(log, line);)
            if (!line.empty() && line.front() != ' ')  // mount(8) indents its hint to see dmesg
                refusal_ = line;
    }
}

ScratchMount::~ScratchMount()
{
    // A FUSE daemon may still be busy with a killed save's last request:
    // the unmount is tried for a while before the mount is detached lazily.
    (void)RunScript("unmount", R"sh(
        if mountpoint -q "$DIR"; then
            for i in $(seq 50); do umount "$DIR" 2>/dev/null && break; sleep 0.1; done
            mountpoint -q "$DIR" && umount -l "$DIR"
        fi
        if test -s "$LOOP"; then losetup -d "$(cat "$LOOP")"; fi
        true)sh");  // a failure here is in the log; the test's own checks have been made
}

bool ScratchMount::RunScript(const std::string& name, const std::string& commands)
{
    const std::string script = scratch_.file(name + ".sh");
    {
        std::ofstream out(script);
        out << "IMG='" << scratch_.file("image") << "'\nDIR='" << root_.string() << "'\nSRC='"
            << scratch_.file("source") << "'\nLOOP='" << scratch_.file("loop") << "'\n"
            << commands << "\n";
    }
    const std::string command = "bash '" + script + "' </dev/null >'" + scratch_.file(name + ".log") + "' 2>&1";
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace notaline::test
