#include "core/JpegDecompress.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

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

void ReadHeaderSize(j_decompress_ptr cinfo, void* context)
{
    // The return value only tells about suspension, which data held in
    // memory never needs: the whole header is there or an error is raised.
    (void)jpeg_read_header(cinfo, TRUE);
    auto& size = *static_cast<JpegSize*>(context);
    size.Width = cinfo->image_width;
    size.Height = cinfo->image_height;
}

struct DecodeJob {
    std::size_t MaxBitmapBytes;
    RgbBitmap* Bitmap;
};

bool SizeBitmap(j_decompress_ptr cinfo, const DecodeJob& job)
{
    const std::uint64_t bytes = std::uint64_t{cinfo->output_width} * cinfo->output_height * 3;
    if (bytes > job.MaxBitmapBytes) {
        job.Bitmap->Refused = true;
        return false;
    }
    if (!job.Bitmap->Pixels.Allocate(static_cast<std::size_t>(bytes))) {
        job.Bitmap->Refused = true;
        return false;
    }
    job.Bitmap->Width = cinfo->output_width;
    job.Bitmap->Height = cinfo->output_height;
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

void ReadCmykRows(j_decompress_ptr cinfo, const RgbBitmap& bitmap)
{
    // Allocated in libjpeg's image pool, so it goes with the decompressor on
    // every path out of it.
    JSAMPARRAY cmyk =
        (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, cinfo->output_width * 4, 1);
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION row = cinfo->output_scanline;
        if (jpeg_read_scanlines(cinfo, cmyk, 1) == 0)
            return;  // as in ReadRgbRows: never happens with data in memory
        CmykRowToRgb(cmyk[0], BitmapRow(bitmap, row), cinfo->output_width, cinfo->saw_Adobe_marker);
    }
}

void DecodeRows(j_decompress_ptr cinfo, void* context)
{
    const auto& job = *static_cast<DecodeJob*>(context);
    (void)jpeg_read_header(cinfo, TRUE);  // as in ReadHeaderSize: no suspension from memory
    cinfo->dct_method = JDCT_ISLOW;
    cinfo->do_block_smoothing = TRUE;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB; that step is ours.
    const bool fourComponents = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = fourComponents ? JCS_CMYK : JCS_RGB;
    // Multi-scan pictures also hold all their coefficients while decoding;
    // past the bitmap's limit libjpeg refuses them (it has no backing store)
    // rather than exhaust the machine's memory.
    cinfo->mem->max_memory_to_use = static_cast<long>(job.MaxBitmapBytes);
    jpeg_calc_output_dimensions(cinfo);
    if (!SizeBitmap(cinfo, job))
        return;
    // jpeg_finish_decompress is left out: once every row is in, trouble in
    // what follows the last scan must not turn a shown picture into an error.
    (void)jpeg_start_decompress(cinfo);  // no suspension from memory
    if (fourComponents)
        ReadCmykRows(cinfo, *job.Bitmap);
    else
        ReadRgbRows(cinfo, *job.Bitmap);
}

}  // namespace

int ReadJpegHeader(const unsigned char* data, std::size_t size, JpegSize& header)
{
    return RunDecompressor(data, size, ReadHeaderSize, &header);
}

int DecodeJpegRgb(const unsigned char* data, std::size_t size, std::size_t maxBitmapBytes, RgbBitmap& bitmap)
{
    DecodeJob job{maxBitmapBytes, &bitmap};
    return RunDecompressor(data, size, DecodeRows, &job);
}

}  // namespace notaline
