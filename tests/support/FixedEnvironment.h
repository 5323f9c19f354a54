// SPDX-License-Identifier: MIT
#pragma once

#include "core/DisplayPlatform.h"

#include <map>
#include <string>

namespace notaline::test {

using Variables = std::map<std::string, std::string>;

// An environment of the given variables alone, for the functions that take
// an EnvironmentReader. The variables must outlive the reader.
inline EnvironmentReader ReaderOf(const Variables& variables)
{
    return [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

}  // namespace notaline::test
