// SPDX-License-Identifier: MIT
#include "core/ExceptionText.h"

namespace notaline {

std::string ExceptionText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

}  // namespace notaline
