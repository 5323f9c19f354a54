// SPDX-License-Identifier: MIT
#include "support/FormatPhotos.h"

#include "support/CliProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace notaline::test {

namespace {

void Exiftool(const std::string& path, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"exiftool", "-q", "-q", "-overwrite_original"});
    arguments.push_back(path);
    OutputOfNeededRun(arguments);
}

const std::vector<std::string> Tags = {"-Make=Canon",
                                       "-Model=Canon EOS 5D",
                                       "-Artist=Someone",
                                       "-DateTimeOriginal=2020:01:02 03:04:05",
                                       "-XMP-dc:Creator=Someone",
                                       "-XMP-dc:Description=old xmp",
                                       "-ImageDescription=old exif"};

// A colour profile that ImageMagick can embed.
constexpr const char* IccProfile = "/usr/share/color/icc/ghostscript/srgb.icc";

// A small picture with a gradient, so that pixels differ from place to place.
void MakePicture(const std::string& path, const std::string& extra = {})
{
    std::vector<std::string> command = {"convert", "-size", "40x30", "gradient:red-blue"};
    if (!extra.empty())
        command.push_back(extra);
    command.push_back(path);
    OutputOfNeededRun(command);
}

void MakeWebp(const std::string& path, std::vector<std::string> options, bool alpha = false)
{
    const std::string source = path + ".source.png";
    if (alpha)
        OutputOfNeededRun({"convert", "-size", "40x30", "gradient:red-blue", "-alpha", "set", "-channel", "A",
                           "-evaluate", "set", "60%", source});
    else
        MakePicture(source);
    options.insert(options.begin(), "cwebp");
    options.insert(options.end(), {"-quiet", source, "-o", path});
    OutputOfNeededRun(options);
    std::filesystem::remove(source);
}

}  // namespace

void MakeFormatPhoto(const std::string& path, FormatPhoto kind)
{
    switch (kind) {
    case FormatPhoto::Png:
        return MakePicture(path);
    case FormatPhoto::PngTagged: {
        MakePicture(path);
        std::vector<std::string> tags = Tags;
        tags.insert(tags.end(), {"-IPTC:Caption-Abstract=old iptc", "-IPTC:Keywords=tree", "-PNG:Comment=a comment",
                                 "-PNG:Description=old png", "-m"});
        return Exiftool(path, tags);
    }
    case FormatPhoto::WebpLossy:
        return MakeWebp(path, {"-q", "80"});
    case FormatPhoto::WebpLossless:
        return MakeWebp(path, {"-lossless"}, true);
    case FormatPhoto::WebpTagged: {
        // an ICC profile, so that its chunk stays second, after the extended header
        const std::string source = path + ".source.png";
        OutputOfNeededRun({"convert", "-size", "40x30", "gradient:red-blue", "-profile", IccProfile, source});
        OutputOfNeededRun({"cwebp", "-quiet", "-metadata", "icc", source, "-o", path});
        std::filesystem::remove(source);
        return Exiftool(path, Tags);
    }
    case FormatPhoto::WebpAnimated: {
        const std::string first = path + ".1.png";
        const std::string second = path + ".2.png";
        MakePicture(first);
        OutputOfNeededRun({"convert", "-size", "40x30", "gradient:blue-green", second});
        OutputOfNeededRun({"img2webp", "-lossy", first, second, "-o", path});
        std::filesystem::remove(first);
        std::filesystem::remove(second);
        return Exiftool(path, {"-Make=Canon", "-Artist=Someone"});
    }
    case FormatPhoto::Tiff:
        return MakePicture(path);
    case FormatPhoto::TiffTagged: {
        MakePicture(path);
        std::vector<std::string> tags = Tags;
        tags.insert(tags.end(), {"-IPTC:Caption-Abstract=old iptc", "-IPTC:Keywords=tree"});
        return Exiftool(path, tags);
    }
    }
}

std::set<std::string> TagsBesidesDescription(const std::string& path)
{
    // Besides the description's own tags: the byte order of an EXIF made
    // anew, the IPTC's character set for text beyond ASCII, and what a WebP
    // that gains an extended header lists of it.
    static const std::set<std::string> changedOnPurpose = {
        "ImageDescription", "Description",   "Caption-Abstract",  "IPTCDigest", "CurrentIPTCDigest",
        "Comment",          "ExifByteOrder", "CodedCharacterSet", "WebP_Flags", "FileType"};
    std::istringstream lines(
        OutputOfNeededRun({"exiftool", "-a", "-G1", "-s", "-x", "System:all", "-x", "ExifTool:all", path}));
    std::set<std::string> tags;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string group, name;
        fields >> group >> name;
        if (!changedOnPurpose.contains(name))
            tags.insert(line);
    }
    return tags;
}

std::string PixelDigest(const std::string& path)
{
    if (!path.ends_with(".webp"))
        return OutputOfNeededRun({"identify", "-format", "%#\\n", path});
    return OutputOfNeededRun({"sh", "-c", "dwebp -quiet \"$1\" -pam -o - | sha256sum", "sh", path});
}

std::string ExiftoolTag(const std::string& tag, const std::string& path)
{
    std::string out = OutputOfNeededRun({"exiftool", "-s3", "-" + tag, path});
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

}  // namespace notaline::test
