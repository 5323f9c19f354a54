// SPDX-License-Identifier: MIT
#include "support/JpegFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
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
            if (fixture.topLeftQuarter && x < fixture.width / 2 && y < fixture.height / 2) {
                sample = (*fixture.topLeftQuarter)[static_cast<std::size_t>(c)];
                continue;
            }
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
    if (!fixture.app1.empty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(fixture.app1.data()),
                          static_cast<unsigned>(fixture.app1.size()));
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

namespace {

// Bytes written little-endian, swapped field by field for Motorola order.
std::string Field(bool bigEndian, std::initializer_list<int> littleEndian)
{
    std::string bytes;
    for (const int byte : littleEndian)
        bytes += static_cast<char>(byte);
    if (bigEndian)
        std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

std::string Long(bool bigEndian, std::size_t value)
{
    return Field(bigEndian, {static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                             static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 24 & 0xFF)});
}

std::string ExifHeadAndOrientation(int orientation, bool bigEndian, std::size_t nextDirectory)
{
    const auto field = [bigEndian](std::initializer_list<int> littleEndian) { return Field(bigEndian, littleEndian); };
    std::string exif("Exif\0\0", 6);
    exif += bigEndian ? "MM" : "II";
    exif += field({42, 0});
    exif += field({8, 0, 0, 0});                      // the first directory's offset
    exif += field({1, 0});                            // one entry
    exif += field({0x12, 0x01});                      // the orientation tag
    exif += field({3, 0});                            // SHORT
    exif += field({1, 0, 0, 0});                      // one value
    exif += field({orientation, 0}) + field({0, 0});  // the value, left-justified in four bytes
    exif += Long(bigEndian, nextDirectory);
    return exif;
}

}  // namespace

std::string ExifWithOrientation(int orientation, bool bigEndian)
{
    return ExifHeadAndOrientation(orientation, bigEndian, 0);  // no next directory
}

std::string ExifWithThumbnail(int orientation, const std::string& thumbnail, bool bigEndian)
{
    const auto field = [bigEndian](std::initializer_list<int> littleEndian) { return Field(bigEndian, littleEndian); };
    std::string exif = ExifHeadAndOrientation(orientation, bigEndian, 26);
    exif += field({2, 0});                                                                   // two entries
    exif += field({0x01, 0x02}) + field({4, 0}) + Long(bigEndian, 1) + Long(bigEndian, 56);  // offset
    exif += field({0x02, 0x02}) + field({4, 0}) + Long(bigEndian, 1) + Long(bigEndian, thumbnail.size());
    exif += Long(bigEndian, 0);  // no next directory
    return exif + thumbnail;
}

}  // namespace notaline::test
