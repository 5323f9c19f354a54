// The picture pane's load and decode on arbitrary bytes: no crash, no leak,
// and memory bounded whatever size the header claims. Run it with
// -rss_limit_mb=2048 -malloc_limit_mb=1024 so an oversized allocation is a
// finding. Errors are fine as long as they arrive as an Error with a message.
#include "ScratchFolder.h"

#include "core/JpegPicture.h"
#include "platform/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
