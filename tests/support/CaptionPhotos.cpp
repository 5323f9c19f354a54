// SPDX-License-Identifier: MIT
#include "support/CaptionPhotos.h"

#include "support/CliProcess.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace notaline::test {
namespace {

// Builds JPEG photos for tests by writing a generated picture to disk and having exiftool and
// exiv2 add metadata to it in place, so the picture must exist before the first tool runs.
// Separately, it reads and replaces the caption blocks of JPEG bytes held in memory. Both of those
// walk the segments ahead of the picture data and match them against one table of marker and
// identifier. A block is held without its identifier, which comes off on reading and goes back on
// when writing. A tool that exits with a nonzero code is reported as a gtest failure.
struct Segment {
    int Marker = 0;
    std::size_t Begin = 0;  // at its FF
    std::size_t End = 0;
    // A view into the bytes given to Segments(), so they must outlive the segment.
    std::string_view Payload;
};

// The segments ahead of the picture data.
std::vector<Segment> Segments(std::string_view jpeg)
{
    std::vector<Segment> segments;
    // The first two bytes are the start-of-image marker, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const int marker = static_cast<unsigned char>(jpeg[at + 1]);
        // Start of scan: compressed picture data follows it, which can't be walked by segment
        // lengths.
        if (marker == 0xDA)
            break;
        // Big-endian, and it counts its own two bytes but not the marker. For 00 10 the length is
        // 16: the payload is 14 bytes and the next segment begins 18 bytes after this one.
        const std::size_t length =
            static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]);
        segments.push_back({marker, at, at + 2 + length, jpeg.substr(at + 4, length - 2)});
        at += 2 + length;
    }
    return segments;
}

// The caption blocks, by the segment that carries each.
struct BlockSegment {
    int Marker;
    std::string_view Identifier;
    // A pointer to member, so that one table serves both reading a block from a MetadataBlocks and
    // storing one in it.
    std::optional<std::string> MetadataBlocks::*Block;
};

// EXIF and XMP share the marker E1, so the marker alone can't tell them apart; the identifier at
// the start of the payload decides.
constexpr BlockSegment BlockSegments[] = {
    {0xE1, ExifIdentifier, &MetadataBlocks::Exif},
    {0xE1, XmpIdentifier, &MetadataBlocks::Xmp},
    {0xED, PhotoshopIdentifier, &MetadataBlocks::Photoshop},
};

const BlockSegment* CarriedBy(const Segment& segment)
{
    for (const BlockSegment& kind : BlockSegments) {
        if (segment.Marker == kind.Marker && segment.Payload.starts_with(kind.Identifier))
            return &kind;
    }
    return nullptr;
}

std::string SegmentBytes(int marker, const std::string& payload)
{
    // The field has two bytes and counts itself, so a payload can have at most 65533 bytes.
    const std::size_t length = payload.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)}
           + payload;
}

void Run(const std::vector<std::string>& command)
{
    const CliRun run = RunProgram(command);
    // ASSERT_EQ leaves only this function: after a failure the caller still goes on to its next
    // command.
    ASSERT_EQ(run.ExitCode, 0) << command.front() << ": " << run.Err;
}

void Exiftool(const std::string& path, std::vector<std::string> arguments)
{
    // Without -overwrite_original, exiftool would leave a backup copy beside the photo.
    arguments.insert(arguments.begin(), {"exiftool", "-q", "-overwrite_original"});
    arguments.push_back(path);
    Run(arguments);
}

// EXIF as a Canon camera writes it: a MakerNote whose offsets count from the
// TIFF header, so that moving it would break it, and a thumbnail.
void AddCameraExif(const std::string& path)
{
    Exiftool(path, {"-Make=Canon", "-Model=Canon EOS 5D", "-Artist=Someone", "-DateTimeOriginal=2020:01:02 03:04:05",
                    "-XPTitle=Titel \xC3\xBC", "-XPComment=Kommentar", "-UserComment=Ein Kommentar"});
    Run({"exiv2", "-M", "set Exif.Canon.OwnerName Ascii Tester", "-M", "set Exif.Canon.ModelID Long 2147484294", path});
    // exiftool's "<=" takes the value from a file, so the thumbnail has to be on disk until that
    // run has ended.
    const std::string thumbnail = path + ".thumbnail.jpg";
    WriteBytes(thumbnail, MakeJpeg({.width = 8, .height = 8, .sample = {200, 30, 30, 0}}));
    Exiftool(path, {"-ThumbnailImage<=" + thumbnail});
    std::filesystem::remove(thumbnail);
}

const std::vector<std::string> XmpProperties = {"-XMP-dc:Title=A title", "-XMP-dc:Creator=Someone",
                                                "-XMP-dc:Description=An older description",
                                                "-XMP-dc:Description-de=Eine Beschreibung"};
// Keywords is a list, so both values are kept. "new" makes exiftool compute the digest from the
// IPTC data itself.
const std::vector<std::string> IptcDatasets = {"-IPTC:CodedCharacterSet=UTF8",
                                               "-IPTC:Keywords=one",
                                               "-IPTC:Keywords=two",
                                               "-IPTC:By-line=Someone",
                                               "-IPTC:Caption-Abstract=An older description",
                                               "-Photoshop:IPTCDigest=new"};

}  // namespace

const char* CaptionLayoutName(CaptionLayout layout)
{
    switch (layout) {
    case CaptionLayout::Camera:
        return "camera";
    case CaptionLayout::XmpOnly:
        return "xmp";
    case CaptionLayout::Iptc:
        return "iptc";
    case CaptionLayout::Several:
        return "several";
    case CaptionLayout::None:
        return "none";
    case CaptionLayout::IptcLate:
        return "iptclate";
    }
    return "";
}

void MakeCaptionPhoto(const std::string& path, CaptionLayout layout)
{
    WriteBytes(path, MakeJpeg({.width = 32, .height = 24, .photoLike = true}));
    switch (layout) {
    case CaptionLayout::Camera:
        AddCameraExif(path);
        break;
    case CaptionLayout::XmpOnly:
        Exiftool(path, XmpProperties);
        break;
    case CaptionLayout::Iptc:
        Exiftool(path, XmpProperties);
        Exiftool(path, IptcDatasets);
        break;
    case CaptionLayout::Several:
        AddCameraExif(path);
        // The value is spaces because an empty one would make exiftool delete the tag.
        Exiftool(path, {"-EXIF:ImageDescription=                               "});
        Exiftool(path, XmpProperties);
        Exiftool(path, IptcDatasets);
        break;
    case CaptionLayout::None:
        break;
    case CaptionLayout::IptcLate:
        Exiftool(path, XmpProperties);
        Exiftool(path, IptcDatasets);
        // An older program changes the caption and leaves the digest stale.
        Exiftool(path, {"-IPTC:Caption-Abstract=Changed by an older program",
                        "-Photoshop:IPTCDigest=0123456789abcdef0123456789abcdef"});
        break;
    }
}

MetadataBlocks CaptionBlocksOf(std::string_view jpeg)
{
    MetadataBlocks found;
    for (const Segment& segment : Segments(jpeg)) {
        const BlockSegment* kind = CarriedBy(segment);
        // The first segment of a kind wins; later ones of the same kind are ignored.
        if (kind && !(found.*kind->Block))
            found.*kind->Block = std::string(segment.Payload.substr(kind->Identifier.size()));
    }
    return found;
}

std::string WithCaptionBlocks(std::string_view jpeg, const MetadataBlocks& blocks)
{
    const std::vector<Segment> old = Segments(jpeg);
    std::string out(jpeg.substr(0, 2));
    std::size_t insertAt = 2;  // after the JFIF segment, where there is one
    if (!old.empty() && old.front().Marker == 0xE0)
        insertAt = old.front().End;
    MetadataBlocks placed;
    auto place = [&](const BlockSegment& kind) {
        const std::optional<std::string>& block = blocks.*kind.Block;
        // A block is written at most once, however often its kind comes up. An absent block writes
        // nothing, so its old segment just disappears.
        if (block && !(placed.*kind.Block)) {
            out += SegmentBytes(kind.Marker, std::string(kind.Identifier) + *block);
            placed.*kind.Block = block;
        }
    };
    // Everything in the input before this offset has been copied or dropped.
    std::size_t copied = 2;
    for (const Segment& segment : old) {
        if (segment.Begin == insertAt) {
            out += jpeg.substr(copied, insertAt - copied);
            copied = insertAt;
            for (const BlockSegment& kind : BlockSegments)
                place(kind);
        }
        const BlockSegment* kind = CarriedBy(segment);
        // Other segments are not copied one by one; they go out with the next stretch, up to the
        // following caption segment or the end.
        if (!kind)
            continue;
        out += jpeg.substr(copied, segment.Begin - copied);
        copied = segment.End;
        place(*kind);
    }
    // The remainder includes the scan data, where the segment walk stopped.
    out += jpeg.substr(copied);
    return out;
}

std::string Exiftool(const std::vector<std::string>& arguments, const std::string& path)
{
    std::vector<std::string> command = {"exiftool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back(path);
    const CliRun run = RunProgram(command);
    // EXPECT_EQ because ASSERT_EQ can't be used in a function that returns a value; the output is
    // returned even after a failure.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    return run.Out;
}

std::multiset<std::string> ExiftoolTags(const std::string& path, const std::set<std::string>& skipped,
                                        const std::string& group)
{
    // With -a, tags that occur more than once are all listed, which is why the result is a
    // multiset.
    std::vector<std::string> arguments = {"-a", "-G1", "-s", "-x", "System:all", "-x", "ExifTool:all"};
    if (!group.empty())
        arguments.push_back("-" + group + ":all");
    std::istringstream lines(Exiftool(arguments, path));
    std::multiset<std::string> tags;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string lineGroup, name;
        // For "[XMP-dc] Title : A title" the name is "Title". Only the name is checked against the
        // skipped ones, but the whole line is kept, so values are compared too.
        fields >> lineGroup >> name;
        if (!skipped.contains(name))
            tags.insert(line);
    }
    return tags;
}

}  // namespace notaline::test
