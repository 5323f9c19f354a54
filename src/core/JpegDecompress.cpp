// SPDX-License-Identifier: MIT
#include "core/JpegDecompress.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "core/ExifOrientation.h"
#include "core/ExifThumbnail.h"

namespace notaline {
namespace {

struct ErrorManager {
    jpeg_error_mgr Pub;
    std::jmp_buf Escape;
};

// libjpeg expects error_exit not to return; leaving by longjmp takes us past
// its C frames without unwinding them, which is what it is written for.
[[noreturn]] void LeaveLibjpeg(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->Escape, 1);
}

// Warnings (damaged or missing data, a truncated file) and trace messages are
// never shown: the decoder fills in what is missing and goes on.
void IgnoreMessage(j_common_ptr, int) {}

using DecompressWork = void (*)(j_decompress_ptr cinfo, void* context);

// The one place that catches libjpeg's errors. Like libjpeg's own example it
// holds only plain C locals, so nothing needs unwinding when an error jumps
// back into it; the decompressor is destroyed on both paths.
int RunDecompressor(const unsigned char* data, std::size_t size, DecompressWork work, void* context)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.Pub);
    errors.Pub.error_exit = LeaveLibjpeg;
    errors.Pub.emit_message = IgnoreMessage;
    if (setjmp(errors.Escape)) {
        jpeg_destroy_decompress(&cinfo);
        return errors.Pub.msg_code;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);  // empty data raises JERR_INPUT_EMPTY here
    work(&cinfo, context);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

// The orientation and thumbnail of the first APP1 segment that holds EXIF,
// from the segments libjpeg kept while it read the header.
void ReadExifOfSavedMarkers(j_decompress_ptr cinfo, JpegHeader& header)
{
    for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || !HoldsExif(marker->data, marker->data_length))
            continue;
        header.Orientation = ExifOrientation(marker->data, marker->data_length);
        if (const std::optional<ByteRun> thumbnail = ExifThumbnail(marker->data, marker->data_length))
            header.Thumbnail.assign(reinterpret_cast<const char*>(marker->data) + thumbnail->Offset, thumbnail->Length);
        return;
    }
}

void ReadHeader(j_decompress_ptr cinfo, void* context)
{
    // APP1 segments are kept whole (at most 65,533 bytes each) for their EXIF.
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    // The return value only tells about suspension, which data held in
    // memory never needs: the whole header is there or an error is raised.
    (void)jpeg_read_header(cinfo, TRUE);
    auto& header = *static_cast<JpegHeader*>(context);
    header.Width = cinfo->image_width;
    header.Height = cinfo->image_height;
    // Nothing after this point calls into libjpeg, so no jump can leave the
    // thumbnail's string half made.
    ReadExifOfSavedMarkers(cinfo, header);
}

struct DecodeJob {
    const DecodeRequest* Request;
    RgbBitmap* Bitmap;
};

std::uint64_t BitmapBytes(j_decompress_ptr cinfo)
{
    return std::uint64_t{cinfo->output_width} * cinfo->output_height * 3;
}

// Past the memory limit at full size, or when asked, the strongest reduction
// that still covers what the pane draws; libjpeg rounds the reduced sides up.
void ReduceToFit(j_decompress_ptr cinfo, const DecodeRequest& request)
{
    if (!request.ReduceToCover && BitmapBytes(cinfo) <= request.MaxBitmapBytes)
        return;
    const bool swapped = SwapsSides(request.Orientation);
    for (unsigned eighths = 1; eighths < 8; ++eighths) {
        cinfo->scale_num = eighths;
        cinfo->scale_denom = 8;
        jpeg_calc_output_dimensions(cinfo);
        const unsigned across = swapped ? cinfo->output_height : cinfo->output_width;
        const unsigned down = swapped ? cinfo->output_width : cinfo->output_height;
        if (across >= request.CoverWidth && down >= request.CoverHeight)
            return;
    }
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    jpeg_calc_output_dimensions(cinfo);
}

bool SizeBitmap(j_decompress_ptr cinfo, const DecodeJob& job)
{
    const std::uint64_t bytes = BitmapBytes(cinfo);
    if (bytes > job.Request->MaxBitmapBytes) {
        job.Bitmap->Refused = true;
        return false;
    }
    if (!job.Bitmap->Pixels.Allocate(static_cast<std::size_t>(bytes))) {
        job.Bitmap->Refused = true;
        return false;
    }
    const bool swapped = SwapsSides(job.Request->Orientation);
    job.Bitmap->Width = swapped ? cinfo->output_height : cinfo->output_width;
    job.Bitmap->Height = swapped ? cinfo->output_width : cinfo->output_height;
    return true;
}

unsigned char* BitmapRow(const RgbBitmap& bitmap, JDIMENSION row)
{
    return bitmap.Pixels.data() + std::size_t{row} * bitmap.Width * 3;
}

void ReadRgbRows(j_decompress_ptr cinfo, const RgbBitmap& bitmap)
{
    constexpr JDIMENSION RowsPerCall = 16;
    JSAMPROW rows[RowsPerCall];
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION count = std::min(RowsPerCall, cinfo->output_height - cinfo->output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = BitmapRow(bitmap, cinfo->output_scanline + i);
        // Data in memory never suspends, so no call returns without rows.
        if (jpeg_read_scanlines(cinfo, rows, count) == 0)
            return;
    }
}

// Adobe's applications store CMYK samples inverted (255 = no ink), and mark
// such files with their APP14 marker; other writers store the ink itself.
// Either way the share of light an ink lets through is what a channel of RGB
// is made of.
void CmykRowToRgb(const JSAMPLE* cmyk, unsigned char* rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const auto light = [&](int ink) -> unsigned { return inverted ? cmyk[ink] : 255u - cmyk[ink]; };
        const unsigned black = light(3);
        for (int channel = 0; channel < 3; ++channel)
            rgb[channel] = static_cast<unsigned char>((light(channel) * black + 127) / 255);
    }
}

// Rows that are turned, or converted from CMYK, go through a strip of rows
// held by libjpeg (in its image pool, so it goes with the decompressor on
// every path out of it) on their way to the bitmap.
void ReadRowsThroughStrip(j_decompress_ptr cinfo, const DecodeJob& job, bool cmyk)
{
    // A turned strip lands as runs of StripRows pixels in the bitmap's rows:
    // the longer the runs, the fewer the cache lines each run touches.
    constexpr JDIMENSION StripRows = 64;
    const auto pool = reinterpret_cast<j_common_ptr>(cinfo);
    const JDIMENSION width = cinfo->output_width;
    JSAMPARRAY strip = (*cinfo->mem->alloc_sarray)(pool, JPOOL_IMAGE, width * 3, StripRows);
    JSAMPARRAY decoded = cmyk ? (*cinfo->mem->alloc_sarray)(pool, JPOOL_IMAGE, width * 4, StripRows) : strip;
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION first = cinfo->output_scanline;
        JDIMENSION count = 0;
        while (count < StripRows && cinfo->output_scanline < cinfo->output_height) {
            const JDIMENSION read = jpeg_read_scanlines(cinfo, decoded + count, StripRows - count);
            if (read == 0)
                return;  // as in ReadRgbRows: never happens with data in memory
            count += read;
        }
        for (JDIMENSION i = 0; cmyk && i < count; ++i)
            CmykRowToRgb(decoded[i], strip[i], width, cinfo->saw_Adobe_marker);
        PlaceRows(strip, first, count, width, cinfo->output_height, job.Request->Orientation,
                  job.Bitmap->Pixels.data());
    }
}

void DecodeRows(j_decompress_ptr cinfo, void* context)
{
    const auto& job = *static_cast<DecodeJob*>(context);
    (void)jpeg_read_header(cinfo, TRUE);  // as in ReadHeader: no suspension from memory
    cinfo->dct_method = JDCT_ISLOW;
    cinfo->do_block_smoothing = TRUE;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB; that step is ours.
    const bool fourComponents = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = fourComponents ? JCS_CMYK : JCS_RGB;
    // Multi-scan pictures also hold all their coefficients while decoding;
    // past the bitmap's limit libjpeg refuses them (it has no backing store)
    // rather than exhaust the machine's memory.
    cinfo->mem->max_memory_to_use = static_cast<long>(job.Request->MaxBitmapBytes);
    jpeg_calc_output_dimensions(cinfo);
    ReduceToFit(cinfo, *job.Request);
    if (!SizeBitmap(cinfo, job))
        return;
    // jpeg_finish_decompress is left out: once every row is in, trouble in
    // what follows the last scan must not turn a shown picture into an error.
    (void)jpeg_start_decompress(cinfo);  // no suspension from memory
    // Upright RGB rows, nearly every photo, are decoded straight into place.
    if (fourComponents || job.Request->Orientation != Upright)
        ReadRowsThroughStrip(cinfo, job, fourComponents);
    else
        ReadRgbRows(cinfo, *job.Bitmap);
}

}  // namespace

int ReadJpegHeader(const unsigned char* data, std::size_t size, JpegHeader& header)
{
    return RunDecompressor(data, size, ReadHeader, &header);
}

int DecodeJpegRgb(const unsigned char* data, std::size_t size, const DecodeRequest& request, RgbBitmap& bitmap)
{
    DecodeJob job{&request, &bitmap};
    return RunDecompressor(data, size, DecodeRows, &job);
}

}  // namespace notaline
