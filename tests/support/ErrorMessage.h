// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <string>
#include <utility>

namespace notaline::test {

// The message of the Error that `action` throws: the text the user would
// see. When nothing is thrown the result says so, and the comparison it is
// made for fails showing it.
template <class Action>
std::string ErrorMessage(Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace notaline::test
