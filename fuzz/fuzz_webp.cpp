// SPDX-License-Identifier: MIT
// The WebP container on arbitrary data, held to fuzz/ContainerOracle.h.
#include "ContainerOracle.h"

#include "formats/WebpContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    notaline::fuzz::CheckContainer(data, size, notaline::IsWebpHead);
    return 0;
}
