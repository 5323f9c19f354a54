// SPDX-License-Identifier: MIT
#include "platform/HiddenNames.h"

#include "platform/FileDescriptor.h"

#include <climits>
#include <random>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace notaline {
namespace {

// The letters of a hidden name's random ending, and how many there are.
constexpr std::string_view TempNameLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t TempNameEndingLength = 6;

// Between the target's name and the random ending. It marks the hidden file
// as one of ours: other programs name their temporary files ".NAME.XXXXXX"
// too, without the lock ours carry, and housekeeping must never take one of
// theirs for an abandoned file of ours.
constexpr std::string_view TempNameTag = ".notaline.";

// What every hidden name for the target begins with: ".NAME.notaline.", the
// name cut so that the whole hidden name fits any folder.
std::string TempNamePrefix(const std::string& targetName)
{
    std::string prefix = ".";
    prefix.append(targetName, 0, NAME_MAX - 1 - TempNameTag.size() - TempNameEndingLength);
    prefix += TempNameTag;
    return prefix;
}

// Whether `name` has the shape TempNameFor gives hidden names, for any target.
bool LooksLikeTempName(std::string_view name)
{
    if (name.size() < 2 + TempNameTag.size() + TempNameEndingLength || name.front() != '.')
        return false;
    const std::string_view ending = name.substr(name.size() - TempNameEndingLength);
    const std::string_view tag =
        name.substr(name.size() - TempNameEndingLength - TempNameTag.size(), TempNameTag.size());
    return tag == TempNameTag && ending.find_first_not_of(TempNameLetters) == std::string_view::npos;
}

// Removes the hidden file `name` in `folder` if it is a regular file that no
// saver holds any more. Every saver keeps its new file locked (flock) from
// before the file has a name until the end of the save, so a lock that can
// be taken means the saver is dead. The file goes while the lock is held,
// and only if the name still is the file that was locked.
void RemoveIfAbandoned(int folder, const char* name)
{
    // O_NONBLOCK: a FIFO under such a name must not hold up the save.
    const FileDescriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat locked {};
    if (!file.valid() || !file.Status(locked) || !S_ISREG(locked.st_mode))
        return;
    // Busy (EWOULDBLOCK): its saver lives. Any other failure, such as a file
    // system without locks, leaves the file alone as well.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != locked.st_dev
        || named.st_ino != locked.st_ino)
        return;
    (void)::unlinkat(folder, name, 0);  // housekeeping only: a file that cannot go stays, and the save goes on
}

}  // namespace

std::string TempNameFor(const std::string& targetName)
{
    // One generator per thread: the files of a group may be staged on two.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, TempNameLetters.size() - 1);

    std::string name = TempNamePrefix(targetName);
    for (std::size_t i = 0; i < TempNameEndingLength; ++i)
        name += TempNameLetters[pick(generator)];
    return name;
}

void RemoveAbandonedTempFiles(int folder)
{
    std::vector<std::string> names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* const entries = ::fdopendir(listing);
    if (entries == nullptr) {
        (void)::close(listing);  // a listing that fails to close has read nothing wrong
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && LooksLikeTempName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    (void)::closedir(entries);  // as above
    // Removed after the listing: a folder changed while it is read may list
    // some of its entries twice or not at all.
    for (const std::string& name : names)
        RemoveIfAbandoned(folder, name.c_str());
}

}  // namespace notaline
