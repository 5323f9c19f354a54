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

void RememberLack(dev_t device, SaveStep step)
{
    SeenLacking& seen = Seen();
    const std::lock_guard lock(seen.mutex);
    seen.byDevice[device].set(static_cast<std::size_t>(step));
}

bool RememberIfLacking(dev_t device, SaveStep step, int error)
{
    // rclone answers a link, which it has not, with EIO. A link is only ever
    // one way of taking a name that must be free: a true I/O error there
    // meets the next way, which fails on it in turn, and nothing is lost.
    const bool linkRefused = step == SaveStep::Link && error == EIO;
    if (!NotSupportedHere(error) && !linkRefused)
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
