// SPDX-License-Identifier: MIT
#include "platform/ExtendedAttributes.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include <sys/xattr.h>

namespace notaline {
namespace {

constexpr std::string_view AccessAcl = "system.posix_acl_access";

// Asks `query` for a value into a buffer grown until the value fits; empty
// when there is none (ENODATA) or the file system keeps no attributes.
template <typename Query>
std::vector<char> Fetch(Query query)
{
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size = query(nullptr, 0);
        if (size <= 0)
            return {};
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = query(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE)
            return {};
        // The value grew since its size was asked: ask again.
    }
}

// Attributes whose loss the user would not see: these must come over.
bool MustBeKept(std::string_view name)
{
    return name.starts_with("user.") || name == AccessAcl;
}

}  // namespace

bool CopyExtendedAttributes(const std::string& from, const FileDescriptor& to, const std::string& path,
                            bool mayHaveInheritedAcl)
{
    const std::vector<char> names =
        Fetch([&](char* list, std::size_t size) { return ::listxattr(from.c_str(), list, size); });
    bool hasAcl = false;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const std::vector<char> value =
            Fetch([&](char* data, std::size_t size) { return ::getxattr(from.c_str(), name.c_str(), data, size); });
        hasAcl = hasAcl || name == AccessAcl;
        if (::fsetxattr(to.get(), name.c_str(), value.data(), value.size(), 0) != 0 && MustBeKept(name))
            throw Error("Cannot create file \"" + AbsolutePath(path) + "\". Its extended attribute \"" + name
                            + "\" cannot be kept: " + SystemReason(errno),
                        errno);
    }
    // A file without an ACL of its own has none after the save either; a
    // file system without ACLs has nothing to remove.
    if (!hasAcl && mayHaveInheritedAcl)
        (void)::fremovexattr(to.get(), AccessAcl.data());  // see above
    return hasAcl || mayHaveInheritedAcl;
}

}  // namespace notaline
