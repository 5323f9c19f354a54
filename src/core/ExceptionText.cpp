// SPDX-License-Identifier: MIT
#include "core/ExceptionText.h"

namespace notaline {

// Closes a failure's message with a full stop where needed; the unsigned cast keeps bytes above
// 0x7F from comparing as negative.
std::string ExceptionText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string WindowText(const std::exception& failure)
{
    return ExceptionText(failure.what());
}

}  // namespace notaline
