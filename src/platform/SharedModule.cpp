// SPDX-License-Identifier: MIT
#include "platform/SharedModule.h"

#include "platform/Error.h"

#include <dlfcn.h>

namespace notaline {

const void* ModuleSymbol(const char* module, const char* symbol)
{
    // Never closed: a module's libraries keep state of their own (libexiv2's
    // XMP toolkit) that must outlive every call into them.
    void* handle = ::dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw Error(ErrorKind::ModuleNotLoaded, module, 0, ::dlerror());
    const void* address = ::dlsym(handle, symbol);
    if (!address)
        throw Error(ErrorKind::ModuleNotLoaded, module, 0, ::dlerror());
    return address;
}

}  // namespace notaline
