// SPDX-License-Identifier: MIT
// The picture pane's load and decode on arbitrary bytes: no crash, no leak,
// and memory bounded whatever size the header claims. Run it with
// -rss_limit_mb=2048 -malloc_limit_mb=1024 so an oversized allocation is a
// finding. Errors are fine as long as they arrive as an Error with a message.
// The same bytes also go to the EXIF reader as an APP1 segment's payload
// (the load reaches it only through a valid JPEG header), where no value
// but an orientation may come out.
#include "ScratchFolder.h"

#include "core/ExifOrientation.h"
#include "core/JpegPicture.h"
#include "platform/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int orientation = notaline::ExifOrientation(data, size);
    if (orientation < 1 || orientation > 8)
        notaline::fuzz::Fail("an orientation out of range");

    static const std::string path = notaline::fuzz::ScratchFile("picture.jpg");
    notaline::fuzz::WriteFileOrDie(path, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        notaline::JpegPicture picture = notaline::JpegPicture::Load(path);
        picture.Decode();
        if (picture.Width() > 0 && picture.Height() > 0 && picture.Pixels() == nullptr)
            notaline::fuzz::Fail("a decoded picture has a size but no pixels");
    } catch (const notaline::Error& error) {
        if (std::string_view(error.what()).empty())
            notaline::fuzz::Fail("an error without a message");
    }
    return 0;
}
