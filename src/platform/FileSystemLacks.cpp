// SPDX-License-Identifier: MIT
#include "platform/FileSystemLacks.h"

#include <bitset>
#include <cerrno>
#include <map>
#include <mutex>

namespace notaline {
namespace {

constexpr std::size_t StepCount = static_cast<std::size_t>(SaveStep::GroupFlush) + 1;

struct SeenLacking {
    std::mutex mutex;
    std::map<dev_t, std::bitset<StepCount>> byDevice;
};

SeenLacking& Seen()
{
    static SeenLacking seen;
    return seen;
}

// The answers besides NotSupportedHere by which some file system says that it
// lacks `step`. rclone answers a link, which it has not, with EIO: a link is
// only ever one way of taking a name that must be free, so a true I/O error
// there meets the next way, which fails on it in turn. bindfs --xattr-ro
// refuses attributes with EACCES: a save sets them on its own new file,
// which it may write, so that refusal is the file system's policy.
bool LacksByItsOwnAnswer(SaveStep step, int error)
{
    switch (step) {
    case SaveStep::Link:
        return error == EIO;
    case SaveStep::UserAttributes:
    case SaveStep::Acl:
        return error == EACCES;
    default:
        return false;
    }
}

// Remembers that the file system `device` refused `step` as one that lacks
// it does.
void RememberLack(dev_t device, SaveStep step)
{
    SeenLacking& seen = Seen();
    const std::lock_guard lock(seen.mutex);
    seen.byDevice[device].set(static_cast<std::size_t>(step));
}

}  // namespace

bool NotSupportedHere(int error)
{
    return error == EINVAL || error == EOPNOTSUPP || error == ENOSYS || error == EPERM;
}

bool Lacks(dev_t device, SaveStep step)
{
    SeenLacking& seen = Seen();
    const std::lock_guard lock(seen.mutex);
    const auto found = seen.byDevice.find(device);
    return found != seen.byDevice.end() && found->second.test(static_cast<std::size_t>(step));
}

bool RememberIfLacking(dev_t device, SaveStep step, int error)
{
    if (!NotSupportedHere(error) && !LacksByItsOwnAnswer(step, error))
        return false;
    RememberLack(device, step);
    return true;
}

void ForgetLacks()
{
    SeenLacking& seen = Seen();
    const std::lock_guard lock(seen.mutex);
    seen.byDevice.clear();
}

}  // namespace notaline
