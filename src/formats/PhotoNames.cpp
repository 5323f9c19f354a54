// SPDX-License-Identifier: MIT
#include "formats/PhotoNames.h"

#include "formats/JpegName.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <span>

namespace notaline {

namespace {

// Ties file names to photo formats through one constant table with a row for each PhotoFormat.
// FormatName finds a row by its enumerator and returns its display name. FormatOfName goes the
// other way: the JPEG name test comes first, then the name's last extension is compared with the
// lists of the rows. Both work on their argument alone and open no file.
struct FormatNames {
    PhotoFormat Format;
    std::string_view Name;
    std::span<const std::string_view> Extensions;  // lower case, with their dot
};

constexpr std::string_view PngExtensions[] = {".png", ".apng"};
constexpr std::string_view WebpExtensions[] = {".webp"};
constexpr std::string_view TiffExtensions[] = {".tif", ".tiff", ".dng"};
constexpr std::string_view HeifExtensions[] = {".heic", ".heif", ".hif", ".avif"};
constexpr std::string_view RawExtensions[] = {".cr2", ".cr3", ".crw", ".nef", ".nrw", ".arw", ".srf", ".sr2",
                                              ".orf", ".raf", ".rw2", ".pef", ".srw", ".x3f", ".3fr", ".iiq",
                                              ".mrw", ".dcr", ".kdc", ".erf", ".mef", ".mos", ".rwl"};

// JPEG's names are the name test's (formats/JpegName.h).
constexpr FormatNames Formats[] = {
    {PhotoFormat::Jpeg, "JPEG", {}},
    {PhotoFormat::Png, "PNG", PngExtensions},
    {PhotoFormat::WebP, "WebP", WebpExtensions},
    {PhotoFormat::Tiff, "TIFF", TiffExtensions},
    {PhotoFormat::Heif, "HEIF", HeifExtensions},
    {PhotoFormat::CameraRaw, "camera RAW", RawExtensions},
};

// Views into `name`, from the last dot on: "a.tar.PNG" gives ".PNG". A slash behind that dot means
// it belongs to a directory, so "2024.05/scan" gives an empty view.
std::string_view ExtensionOf(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return {};
    return name.substr(dot);
}

}  // namespace

std::string_view FormatName(PhotoFormat format)
{
    // The result of the search is dereferenced unchecked, so every PhotoFormat must keep a row in
    // Formats.
    return std::ranges::find(Formats, format, &FormatNames::Format)->Name;
}

std::optional<PhotoFormat> FormatOfName(std::string_view name)
{
    if (IsJpegFileName(name))
        return PhotoFormat::Jpeg;
    // An empty extension matches nothing, as each listed one begins with a dot.
    const std::string_view extension = ExtensionOf(name);
    for (const FormatNames& format : Formats) {
        if (std::ranges::any_of(format.Extensions,
                                [&](std::string_view known) { return EqualIgnoringAsciiCase(extension, known); }))
            return format.Format;
    }
    return std::nullopt;
}

}  // namespace notaline
