// SPDX-License-Identifier: MIT
// The PNG container on arbitrary data, held to fuzz/ContainerOracle.h.
#include "ContainerOracle.h"

#include "formats/PngContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    notaline::fuzz::CheckContainer(data, size, notaline::IsPngHead);
    return 0;
}
