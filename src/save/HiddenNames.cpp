// SPDX-License-Identifier: MIT
#include "save/HiddenNames.h"

#include "formats/Container.h"
#include "formats/JpegName.h"
#include "formats/PhotoNames.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystemLacks.h"
#include "platform/SaveMark.h"
#include "save/WholeJpeg.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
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

// Between the target's name and the random ending of the name an old file is
// set aside under.
constexpr std::string_view SetAsideTag = ".notaline-old.";

std::string RandomEnding()
{
    // One generator per thread: the files of a group may be staged on two.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, TempNameLetters.size() - 1);
    std::string ending;
    for (std::size_t i = 0; i < TempNameEndingLength; ++i)
        ending += TempNameLetters[pick(generator)];
    return ending;
}

// Whether `name` is ".X" + `tag` + a random ending, for some X.
bool HasHiddenShape(std::string_view name, std::string_view tag)
{
    if (name.size() < 2 + tag.size() + TempNameEndingLength || name.front() != '.')
        return false;
    const std::string_view ending = name.substr(name.size() - TempNameEndingLength);
    return name.substr(name.size() - TempNameEndingLength - tag.size(), tag.size()) == tag
           && ending.find_first_not_of(TempNameLetters) == std::string_view::npos;
}

// The target named in a hidden name of the shape of `tag`.
std::string_view TargetIn(std::string_view name, std::string_view tag)
{
    return name.substr(1, name.size() - 1 - tag.size() - TempNameEndingLength);
}

// Whether a hidden name's target is one a save of ours names: a photo of
// any format, a photo's backup, or a name cut to fit the longest name (TempNamePrefix).
bool NamesOurTarget(std::string_view name, std::string_view target)
{
    constexpr std::string_view BackupEnding = ".bak";
    if (target.ends_with(BackupEnding))
        target.remove_suffix(BackupEnding.size());
    // The program's own files, saved by SaveOwnFile: the settings file and
    // the shell's desktop entry.
    const bool ownFile = target == "notaline.ini" || target.ends_with(".notaline.desktop");
    return IsJpegFileName(target) || FormatOfName(target) || ownFile || name.size() == NAME_MAX;
}

// Whether `name` has the exact shape of one of our hidden names.
bool IsOurHiddenName(std::string_view name)
{
    return HasHiddenShape(name, TempNameTag) || HasHiddenShape(name, SetAsideTag);
}

// Whether the hidden name of our shape names a photo's (or its backup's).
bool NamesPhoto(std::string_view name)
{
    const std::string_view tag = HasHiddenShape(name, SetAsideTag) ? SetAsideTag : TempNameTag;
    return NamesOurTarget(name, TargetIn(name, tag));
}

// The target whose old file was set aside under `name`, or nothing when
// `name` has not that shape.
std::optional<std::string> SetAsideFrom(std::string_view name)
{
    if (!HasHiddenShape(name, SetAsideTag))
        return std::nullopt;
    return std::string(TargetIn(name, SetAsideTag));
}

// Whether a file of that owner may be ours: the user's own, or any for root,
// whose saves give the new file the photo's owner.
bool OursToTidy(const struct stat& status)
{
    const uid_t self = ::geteuid();
    return self == 0 || status.st_uid == self;
}

// Whether the open file's content is what a save of ours writes: a photo of
// a format the program writes, or nothing yet where the save was killed
// before its first write, or zeros where a power cut came before its first
// block reached the disk (a file system that names a file before its content
// is on disk: exFAT, NTFS).
bool HoldsWhatWeWrite(const FileDescriptor& file, const struct stat& status)
{
    if (status.st_size == 0)
        return true;
    std::string head(std::min<std::size_t>(static_cast<std::size_t>(status.st_size), 4096), '\0');
    if (file.ReadAt({head.data(), head.size()}, 0) != head.size())
        return false;
    if (head.find_first_not_of('\0') == std::string::npos)
        return true;
    try {
        FileBytes bytes(file, static_cast<std::uint64_t>(status.st_size));
        return FormatOfContent(bytes).has_value();
    } catch (const Error&) {
        return false;  // it shrank while it was read: not a file of ours to judge
    }
}

// Whether the photo that the new file's hidden name `name` was made for (a
// backup's photo, for a backup's) is a file in `folder`.
bool PhotoBeside(int folder, std::string_view name)
{
    constexpr std::string_view BackupEnding = ".bak";
    std::string_view target = TargetIn(name, TempNameTag);
    if (target.ends_with(BackupEnding))
        target.remove_suffix(BackupEnding.size());
    struct stat photo {};
    return ::fstatat(folder, std::string(target).c_str(), &photo, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(photo.st_mode);
}

// Whether the file carries the mark of our new files, or, unmarked, is what
// a save of ours sets aside or leaves where marks are not kept: a photo's
// whole copy, or an empty file, under a photo's hidden name.
bool CarriesOurMark(int folder, std::string_view name, const FileDescriptor& file, const struct stat& status)
{
    if (SaveMarkOf(file.get()) == SaveMark::Marked)
        return true;
    // The program's own files hold text: their names alone tell.
    const bool ownFile = name.find(".notaline.ini.notaline") != std::string_view::npos
                         || name.find(".notaline.desktop.notaline") != std::string_view::npos;
    if (!NamesPhoto(name))
        return false;
    // A power cut may leave a new file's name on disk without its content
    // or its mark (exFAT and NTFS put their writes on disk in any order),
    // and the file then holds whatever its blocks held before: a new file's
    // exact name beside the photo it was for tells it then. Never a
    // set-aside one's, which is a photo.
    return ownFile || HoldsWhatWeWrite(file, status)
           || (HasHiddenShape(name, TempNameTag) && PhotoBeside(folder, name));
}

// Opens the hidden file `name` in `folder` and hands it to `tidy` if it is a
// regular file that no saver holds any more. Every saver keeps its hidden
// files locked (flock) from before they have their names until the end of
// the save, so a lock that can be taken means the saver is dead. `tidy` runs
// while the lock is held, and only if the name still is the file that was
// locked.
template <typename Tidy>
void IfAbandoned(int folder, const char* name, Tidy tidy)
{
    // O_NONBLOCK: a FIFO under such a name must not hold up the save.
    const FileDescriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat locked {};
    if (!file.valid() || !file.Status(locked) || !S_ISREG(locked.st_mode) || !OursToTidy(locked)
        || !CarriesOurMark(folder, name, file, locked))
        return;
    // Busy (EWOULDBLOCK): its saver lives. Any other failure, such as a file
    // system without locks, leaves the file alone as well.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != locked.st_dev
        || named.st_ino != locked.st_ino)
        return;
    tidy();
}

// Whether the photo under the name `target` may be one that a power cut
// left damaged (WholeJpeg.h): the new file took the name, but not all its
// content reached the disk before the cut. The old one set aside is then the
// photo; for a photo that was never whole (one its camera cut short) the old
// one is as good, and a photo is never removed on a doubt. A file other than
// a photo (the program's own) is never judged so.
bool DamagedPhotoUnder(int folder, const std::string& target)
{
    if (!IsJpegFileName(target))
        return false;
    const FileDescriptor named = FileDescriptor::OpenEntryForReading(folder, target);
    struct stat status {};
    return named.valid() && named.Status(status) && S_ISREG(status.st_mode) && !IsWholeJpeg(named);
}

// The old file of a save killed while its target's name was free goes back
// under that name: it is the photo. Once another file has the name (the new
// one took it), the old file is superseded, unless that one is a photo a
// power cut left damaged: the old one goes back over it. Where the file
// system lacks the rename that refuses to replace (FUSE), the name is looked
// at first. Any other failure leaves the old file as it is: never is a photo
// removed on a doubt.
void PutBackOrRemove(int folder, const char* name, const std::string& target)
{
    if (::renameat2(folder, name, folder, target.c_str(), RENAME_NOREPLACE) == 0)
        return;
    const int refusal = errno;
    if (DamagedPhotoUnder(folder, target)) {
        (void)::renameat(folder, name, folder, target.c_str());  // failing, both stay for the next save to try
        return;
    }
    bool taken = refusal == EEXIST;
    if (NotSupportedHere(refusal)) {
        struct stat existing {};
        taken = ::fstatat(folder, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (!taken && errno == ENOENT) {
            (void)::renameat(folder, name, folder, target.c_str());  // failing, it stays for the next save to try
            return;
        }
    }
    if (taken)
        (void)::unlinkat(folder, name, 0);  // housekeeping only: a file that cannot go stays, and the save goes on
}

}  // namespace

std::string TempNameFor(const std::string& targetName)
{
    return TempNamePrefix(targetName) + RandomEnding();
}

std::optional<std::string> SetAsideNameFor(const std::string& targetName)
{
    if (1 + targetName.size() + SetAsideTag.size() + TempNameEndingLength > NAME_MAX)
        return std::nullopt;
    return "." + targetName + std::string(SetAsideTag) + RandomEnding();
}

std::vector<AbandonedFile> TidyAbandonedHiddenFiles(int folder, bool onlyList)
{
    std::vector<std::string> names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return {};
    DIR* const entries = ::fdopendir(listing);
    if (entries == nullptr) {
        (void)::close(listing);  // a listing that fails to close has read nothing wrong
        return {};
    }
    while (const dirent* entry = ::readdir(entries)) {
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && IsOurHiddenName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    (void)::closedir(entries);              // as above
    std::sort(names.begin(), names.end());  // the same order on every run, as a dry run lists them
    // Tidied after the listing: a folder changed while it is read may list
    // some of its entries twice or not at all.
    std::vector<AbandonedFile> tidied;
    for (const std::string& name : names) {
        const std::optional<std::string> target = SetAsideFrom(name);
        IfAbandoned(folder, name.c_str(), [&] {
            struct stat existing {};
            const bool goesBack = target
                                  && (::fstatat(folder, target->c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0
                                      || DamagedPhotoUnder(folder, *target));
            tidied.push_back({name, goesBack ? target : std::nullopt});
            if (onlyList)
                return;
            if (target)
                PutBackOrRemove(folder, name.c_str(), *target);
            else
                (void)::unlinkat(folder, name.c_str(), 0);  // as in PutBackOrRemove
        });
    }
    return tidied;
}

}  // namespace notaline
