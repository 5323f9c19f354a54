// SPDX-License-Identifier: MIT
#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace notaline::test {

// One kind of file system a photo may live on, and what it can hold.
struct FileSystemKind {
    // As the tests' names show it.
    std::string Name;
    // Shell commands that make an empty file system and mount it at "$DIR".
    // "$IMG" is a sparse file of 300 MB to make it in, "$SRC" an empty
    // folder for the file systems that show another one; a loop device set
    // up by hand is written to the file "$LOOP", so that it is detached
    // after the unmount.
    std::string Mount;
    // Whether it keeps a file read-only, in its permission bits or its
    // read-only attribute.
    bool KeepsReadOnly = true;
    // Whether it holds extended attributes (user.*) and POSIX ACLs.
    bool HoldsAttributes = true;
    bool HoldsAcls = true;
    // Why a program that opens the photo for writing during a save may still
    // lose its bytes there, or damage the photo; empty where the save
    // guarantees it never does: fusefat gives a save zeros for a file that
    // another program opened meanwhile.
    std::string WriterMayLose;
    // How many photos its many-file save takes: fusefat scans the whole
    // folder for each long name it creates, about half a second a file
    // once a folder holds a few hundred, so it gets fewer.
    int ManyFiles = 200;
};

// Names the kind in the tests' messages.
void PrintTo(const FileSystemKind& kind, std::ostream* out);

// The file systems tried: the kernel's and FUSE ones. Those the machine
// cannot mount are skipped with the reason.
const std::vector<FileSystemKind>& FileSystemKinds();

// A fresh file system of one kind mounted in a folder of its own for the
// length of a test. Its end unmounts it and detaches its loop device, even
// when the test failed half way.
class ScratchMount {
public:
    explicit ScratchMount(const FileSystemKind& kind);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool Mounted() const { return mounted_; }
    // Why the mount failed: the last line its commands wrote.
    const std::string& Refusal() const { return refusal_; }
    const std::filesystem::path& Root() const { return root_; }
    // The folder "$SRC" that a file system showing another one (bindfs,
    // sshfs) shows at Root().
    std::filesystem::path Source() const { return scratch_.path() / "source"; }

private:
    // Runs shell commands with IMG, DIR, SRC and LOOP set; their output goes
    // to a log beside the mount, so that no daemon holds a pipe of the test.
    bool RunScript(const std::string& name, const std::string& commands);

    TempDir scratch_;
    std::filesystem::path root_;
    bool mounted_ = false;
    std::string refusal_;
};

}  // namespace notaline::test
