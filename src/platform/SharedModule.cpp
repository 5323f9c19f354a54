// SPDX-License-Identifier: MIT
#include "platform/SharedModule.h"

#include "platform/Error.h"

#include <dlfcn.h>

namespace notaline {

const void* ModuleSymbol(const std::vector<std::string>& candidates, const char* symbol)
{
    std::string firstReason;
    for (const std::string& candidate : candidates) {
        // Never closed: a module's libraries keep state of their own (libexiv2's
        // XMP toolkit) that must outlive every call into them.
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            if (firstReason.empty())
                firstReason = ::dlerror();
            continue;
        }
        if (const void* address = ::dlsym(handle, symbol))
            return address;
        throw Error(ErrorKind::ModuleNotLoaded, candidate, 0, ::dlerror());
    }
    throw Error(ErrorKind::ModuleNotLoaded, candidates.empty() ? std::string() : candidates.front(), 0, firstReason);
}

}  // namespace notaline
