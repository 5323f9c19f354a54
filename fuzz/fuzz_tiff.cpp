// SPDX-License-Identifier: MIT
// The TIFF container on arbitrary data, held to fuzz/ContainerOracle.h.
#include "ContainerOracle.h"

#include "formats/TiffContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    notaline::fuzz::CheckContainer(data, size, notaline::IsTiffHead);
    return 0;
}
