#include "support/JpegFixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace notaline::test {
namespace {

int ComponentCount(JpegColours colours)
{
    switch (colours) {
    case JpegColours::Grey:
        return 1;
    case JpegColours::Rgb:
        return 3;
    case JpegColours::Cmyk:
    case JpegColours::Ycck:
        return 4;
    }
    return 3;
}

void FillRow(const JpegFixture& fixture, int y, int components, std::vector<JSAMPLE>& row)
{
    unsigned noise = 2463534242u ^ static_cast<unsigned>(y);
    for (int x = 0; x < fixture.width; ++x) {
        for (int c = 0; c < components; ++c) {
            JSAMPLE& sample = row[static_cast<std::size_t>(x * components + c)];
            if (!fixture.photoLike) {
                sample = fixture.sample[static_cast<std::size_t>(c)];
                continue;
            }
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            sample = static_cast<JSAMPLE>((x / 24 + y / 16 + c * 60 + static_cast<int>(noise % 24)) & 0xFF);
        }
    }
}

}  // namespace

std::string MakeJpeg(const JpegFixture& fixture)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);  // a fixture error ends the test program
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    const int components = ComponentCount(fixture.colours);
    cinfo.image_width = static_cast<JDIMENSION>(fixture.width);
    cinfo.image_height = static_cast<JDIMENSION>(fixture.height);
    cinfo.input_components = components;
    cinfo.in_color_space = fixture.colours == JpegColours::Grey ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (fixture.colours == JpegColours::Ycck)
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (fixture.colours == JpegColours::Cmyk)
        cinfo.write_Adobe_marker = fixture.adobeMarker ? TRUE : FALSE;
    if (fixture.progressive)
        jpeg_simple_progression(&cinfo);

    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(fixture.width * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        FillRow(fixture, static_cast<int>(cinfo.next_scanline), components, row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace notaline::test
