// SPDX-License-Identifier: MIT
#include "support/HeifPhotos.h"

#include "support/CliProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace notaline::test {
namespace {

// A small picture of odd size with a gradient, so that every encoder tiles
// or pads it and a decode that went wrong shows.
void MakePicture(const std::string& path)
{
    OutputOfNeededRun({"convert", "-size", "67x45", "gradient:#c03020-#2050d0", path});
}

void Exiftool(const std::string& path, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"exiftool", "-q", "-overwrite_original"});
    arguments.push_back(path);
    OutputOfNeededRun(arguments);
}

const std::vector<std::string> EditorTags = {"-Make=Apple",
                                             "-Model=iPhone 15",
                                             "-Artist=Someone",
                                             "-DateTimeOriginal=2024:05:06 07:08:09",
                                             "-GPSLatitude=48.1",
                                             "-GPSLatitudeRef=N",
                                             "-ISO=200",
                                             "-XMP-dc:Title=A title",
                                             "-XMP-dc:Creator=Someone",
                                             "-XMP-dc:Description=An older description"};

}  // namespace

const char* HeifLayoutName(HeifLayout layout)
{
    switch (layout) {
    case HeifLayout::Bare:
        return "Bare";
    case HeifLayout::EncoderExif:
        return "EncoderExif";
    case HeifLayout::Thumbnail:
        return "Thumbnail";
    case HeifLayout::EditorBoth:
        return "EditorBoth";
    case HeifLayout::AvifBare:
        return "AvifBare";
    case HeifLayout::AvifEditor:
        return "AvifEditor";
    }
    return "";
}

std::string HeifFileName(HeifLayout layout)
{
    const bool avif = layout == HeifLayout::AvifBare || layout == HeifLayout::AvifEditor;
    return std::string(HeifLayoutName(layout)) + (avif ? ".avif" : ".heic");
}

void MakeHeifPhoto(const std::string& path, HeifLayout layout)
{
    const std::string source =
        path + (layout == HeifLayout::EncoderExif || layout == HeifLayout::Thumbnail ? ".source.jpg" : ".source.png");
    MakePicture(source);
    switch (layout) {
    case HeifLayout::Bare:
    case HeifLayout::EditorBoth:
        OutputOfNeededRun({"heif-enc", "-q", "60", source, "-o", path});
        break;
    case HeifLayout::EncoderExif:
    case HeifLayout::Thumbnail:
        Exiftool(source,
                 {"-Make=Canon", "-Model=Canon EOS 5D", "-Artist=Someone", "-ImageDescription=An older description"});
        OutputOfNeededRun(layout == HeifLayout::Thumbnail
                              ? std::vector<std::string>{"heif-enc", "-q", "60", "-t", "16", source, "-o", path}
                              : std::vector<std::string>{"heif-enc", "-q", "60", source, "-o", path});
        break;
    case HeifLayout::AvifBare:
    case HeifLayout::AvifEditor:
        OutputOfNeededRun({"avifenc", "-s", "10", source, path});
        break;
    }
    if (layout == HeifLayout::EditorBoth || layout == HeifLayout::AvifEditor)
        Exiftool(path, EditorTags);
    std::filesystem::remove(source);
}

std::string HeifPixels(const std::string& path)
{
    const std::string png = path + ".pixels.png";
    OutputOfNeededRun({"heif-convert", path, png});
    std::string pixels = OutputOfNeededRun({"convert", png, "-depth", "8", "rgba:-"});
    std::filesystem::remove(png);
    return pixels;
}

}  // namespace notaline::test
