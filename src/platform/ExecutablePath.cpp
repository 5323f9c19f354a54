#include "platform/ExecutablePath.h"

#include "platform/Error.h"

#include <unistd.h>
#include <cerrno>

namespace notaline {

std::string ExecutablePath()
{
    const char* const link = "/proc/self/exe";
    // readlink gives no length up front and cuts silently: grow the buffer
    // until the answer leaves room to spare.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink(link, path.data(), path.size());
        if (length < 0)
            throw CannotOpenFile(link, errno);
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace notaline
