// SPDX-License-Identifier: MIT
#include "platform/ExtendedAttributes.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystemLacks.h"
#include "platform/MountType.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/xattr.h>

namespace notaline {
namespace {

constexpr std::string_view AccessAcl = "system.posix_acl_access";
constexpr std::string_view Capabilities = "security.capability";

// Whether a failure to read attributes means that there are none to read:
// the attribute went meanwhile (ENODATA), or the file system keeps none.
// That is ENOTSUP, also where a FUSE file system implements no attributes
// (fusefat, sshfs): the kernel answers ENOSYS so for it.
bool HoldsNone(int error)
{
    return error == ENODATA || error == ENOTSUP || error == ENOSYS;
}

// Asks `query` for a value into a buffer grown until the value fits; empty
// when there is none. Nothing, with the reason in errno, when it cannot be
// read.
template <typename Query>
std::optional<std::vector<char>> Fetch(Query query)
{
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0)
            return HoldsNone(errno) ? std::optional(buffer) : std::nullopt;
        if (size == 0)
            return buffer;
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = query(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE)
            return HoldsNone(errno) ? std::optional(std::vector<char>()) : std::nullopt;
        // The value grew since its size was asked: ask again.
    }
}

// Whether a read of the attributes of the open file `file` that failed with
// `error` found the file system without any: some FUSE servers answer EIO
// to every attribute call they do not implement (rclone), where the kernel's
// own answer would be ENOTSUP. A failing disk on FUSE fails the content's
// read as well.
bool KeepsNone(const FileDescriptor& file, int error)
{
    return error == EIO && IsOnFuse(file.get());
}

// The value of the attribute `name` of the open file `file`, or
// "Cannot create file" naming `path` and the attribute.
std::vector<char> ValueOf(const FileDescriptor& file, const std::string& name, const std::string& path)
{
    std::optional<std::vector<char>> value =
        Fetch([&](char* data, std::size_t size) { return ::fgetxattr(file.get(), name.c_str(), data, size); });
    if (!value)
        throw Error(ErrorKind::AttributeNotKept, path, errno, name);
    return std::move(*value);
}

// Whether the attribute `name` of the open file `file` holds `value`. Some
// file systems take an attribute and drop it: only reading it back tells.
bool Holds(const FileDescriptor& file, const std::string& name, const std::vector<char>& value)
{
    return Fetch([&](char* data, std::size_t size) { return ::fgetxattr(file.get(), name.c_str(), data, size); })
           == value;
}

// What the access ACL `acl`, in the kernel's form (a version, then entries
// of a 16-bit tag, 16-bit permissions and a 32-bit id), grants the owning
// group: its own entry as far as the mask lets it, as rwx bits. Nothing for
// a value that is not such an ACL.
std::optional<mode_t> OwningGroupGrant(const std::vector<char>& acl)
{
    constexpr std::size_t HeaderSize = 4;
    constexpr std::size_t EntrySize = 8;
    constexpr std::uint16_t GroupObject = 0x04;  // ACL_GROUP_OBJ
    constexpr std::uint16_t Mask = 0x10;         // ACL_MASK
    if (acl.size() < HeaderSize || (acl.size() - HeaderSize) % EntrySize != 0)
        return std::nullopt;
    std::optional<mode_t> group;
    mode_t mask = 07;
    for (std::size_t at = HeaderSize; at < acl.size(); at += EntrySize) {
        std::uint16_t tag = 0;
        std::uint16_t permissions = 0;
        std::memcpy(&tag, acl.data() + at, sizeof tag);
        std::memcpy(&permissions, acl.data() + at + sizeof tag, sizeof permissions);
        if (tag == GroupObject)
            group = permissions & 07;
        else if (tag == Mask)
            mask = permissions & 07;
    }
    if (!group)
        return std::nullopt;
    return *group & mask;
}

}  // namespace

AttributesCopied CopyExtendedAttributes(const FileDescriptor& from, const FileDescriptor& to, dev_t device,
                                        const std::string& path, bool mayHaveInheritedAcl)
{
    const std::optional<std::vector<char>> listed =
        Fetch([&](char* list, std::size_t size) { return ::flistxattr(from.get(), list, size); });
    if (!listed) {
        const int failure = errno;
        if (!KeepsNone(from, failure))
            throw CannotCreateFile(path, SystemReason(failure) + ": its extended attributes cannot be read");
    }
    const std::vector<char> names = listed.value_or(std::vector<char>());
    AttributesCopied copied;
    bool hasAcl = false;
    std::vector<char> acl;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const bool isAcl = name == AccessAcl;
        hasAcl = hasAcl || isAcl;
        const std::vector<char> value = ValueOf(from, name, path);
        if (isAcl)
            acl = value;
        if (name == Capabilities) {
            copied.Capabilities.assign(value.begin(), value.end());
            continue;
        }
        // Attributes whose loss the user would not see (a security label of
        // another system, say) come over where they may, and are let go
        // where not.
        if (!isAcl && !name.starts_with("user.")) {
            (void)::fsetxattr(to.get(), name.c_str(), value.data(), value.size(), 0);  // see above
            continue;
        }
        const SaveStep step = isAcl ? SaveStep::Acl : SaveStep::UserAttributes;
        bool& lost = isAcl ? copied.AclLost : copied.UserAttributesLost;
        if (Lacks(device, step)) {
            lost = true;
            continue;
        }
        if (::fsetxattr(to.get(), name.c_str(), value.data(), value.size(), 0) != 0) {
            const int refusal = errno;
            if (!RememberIfLacking(device, step, refusal))
                throw Error(ErrorKind::AttributeNotKept, path, refusal, name);
            lost = true;
        } else if (!Holds(to, name, value)) {
            lost = true;
        }
    }
    // A file without an ACL of its own has none after the save either; a
    // file system without ACLs has nothing to remove.
    if (!hasAcl && mayHaveInheritedAcl && !Lacks(device, SaveStep::Acl))
        (void)::fremovexattr(to.get(), AccessAcl.data());  // see above
    copied.AclChanged = hasAcl || mayHaveInheritedAcl;
    if (copied.AclLost)
        copied.GroupGrantOfLostAcl = OwningGroupGrant(acl);
    return copied;
}

void SetFileCapabilities(const FileDescriptor& to, const std::string& value)
{
    // Only a process with CAP_SETFCAP may set them, as with the other
    // security attributes (CopyExtendedAttributes): let go where not.
    (void)::fsetxattr(to.get(), Capabilities.data(), value.data(), value.size(), 0);
}

}  // namespace notaline
