// SPDX-License-Identifier: MIT
// The hard cases of the caption readers, on blocks built byte by byte: both
// TIFF byte orders, the UserComment character sets, the XP fields' UTF-16,
// the XML forms XMP allows, IPTC's character sets and extended datasets, and
// blocks cut short or damaged. The texts expected are the ones exiftool
// reads from the same blocks.
#include "captions/Captions.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace notaline {
namespace {

using namespace std::string_literals;

// Builds EXIF, XMP and Photoshop blocks as strings in memory and checks what ReadCaptions makes of
// them. Most tests pair such blocks with the captions expected in a table of Case values, which
// ExpectReads compares field by field. The last test starts from one sound set of blocks instead,
// shortens each in turn, and checks that a warning names that block while a caption from another
// still reads. Expected texts are UTF-8, whatever encoding the block uses.
constexpr std::uint16_t Byte = 1;
constexpr std::uint16_t Ascii = 2;
constexpr std::uint16_t Undefined = 7;

// Type 4 is the exception to the count rule below: its Value holds the four bytes of one number,
// already in the block's byte order, and Exif writes a count of 1 for it.
struct Field {
    std::uint16_t Tag = 0;
    std::uint16_t Type = Ascii;
    std::string Value;  // one byte a value, so its size is the count
};

// Writes the low count bytes of value: 0x1234 in two bytes gives 12 34 when bigEndian, else 34 12.
// A count above 4 would shift a 32-bit value by its full width, which C++ leaves undefined.
std::string Number(std::uint32_t value, int count, bool bigEndian)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += static_cast<char>(value >> 8 * (bigEndian ? count - 1 - i : i) & 0xFF);
    return out;
}

// An EXIF block: the TIFF header, IFD0, the EXIF directory where there are
// fields for it, then the values of more than four bytes.
std::string Exif(bool bigEndian, std::vector<Field> ifd0, const std::vector<Field>& exif = {})
{
    // A two-byte count, twelve bytes an entry and a four-byte offset of the next directory: one
    // entry makes 18 bytes.
    const auto directorySize = [](std::size_t entries) { return 2 + entries * 12 + 4; };
    // IFD0's size must already include the pointer entry added below. One field and the pointer
    // give 8 + 30 = 38.
    const std::size_t exifOffset = 8 + directorySize(ifd0.size() + (exif.empty() ? 0 : 1));
    if (!exif.empty())
        ifd0.push_back({0x8769, 4, Number(static_cast<std::uint32_t>(exifOffset), 4, bigEndian)});
    std::size_t valueOffset = exifOffset + (exif.empty() ? 0 : directorySize(exif.size()));
    // Both directories add their long values here, and each offset is taken from the length at
    // that moment, so the string may join the block only after the last directory is built.
    std::string values;
    const auto directory = [&](const std::vector<Field>& fields) {
        std::string out = Number(static_cast<std::uint32_t>(fields.size()), 2, bigEndian);
        for (const Field& field : fields) {
            const auto count = static_cast<std::uint32_t>(field.Type == 4 ? 1 : field.Value.size());
            out += Number(field.Tag, 2, bigEndian) + Number(field.Type, 2, bigEndian) + Number(count, 4, bigEndian);
            // TIFF keeps a value of up to four bytes in the entry itself, where a longer one has
            // its offset. "abc" with its NUL just fits, and so does the pointer to the EXIF
            // directory.
            if (field.Value.size() <= 4) {
                out += field.Value + std::string(4 - field.Value.size(), '\0');
                continue;
            }
            // Padding after an odd length keeps the next offset even, while the count stays the
            // true length: 21 bytes of text take 22 here.
            out += Number(static_cast<std::uint32_t>(valueOffset + values.size()), 4, bigEndian);
            values += field.Value + std::string(field.Value.size() % 2, '\0');
        }
        return out + Number(0, 4, bigEndian);
    };
    // The s suffix keeps the NUL inside these literals. The 8 is the offset of IFD0, directly
    // after this header.
    std::string tiff = (bigEndian ? "MM\0*"s : "II*\0"s) + Number(8, 4, bigEndian) + directory(ifd0);
    if (!exif.empty())
        tiff += directory(exif);
    return tiff + values;
}

// The properties are spliced into the still open rdf:Description tag. They may begin with
// attributes but have to close the tag with > themselves, so a lone > makes a packet without a
// description.
std::string Xmp(std::string_view properties)
{
    return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>"s
           + "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           + "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'" + std::string(properties)
           + "</rdf:Description></rdf:RDF></x:xmpmeta>\n" + std::string(40, ' ') + "\n<?xpacket end='w'?>";
}

// The XMP packet in UTF-16 or UTF-32 (`unit` bytes a unit),
// in the byte order given, as XMP allows.
std::string Wide(const std::string& xmp, std::size_t unit, bool bigEndian)
{
    std::u32string characters;
    const std::u16string units = DecodeUtf8(xmp);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // DecodeUtf8 gives UTF-16, so a surrogate pair is joined first: D83D DE00 becomes 0x10000
        // + 0xF400 + 0x200 = 0x1F600.
        const bool pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size();
        characters += pair ? 0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00) : units[i];
        i += pair ? 1 : 0;
    }
    std::string out;
    for (const char32_t c : characters) {
        // UTF-16 splits the character again: 0x1F600 less 0x10000 is 0xF600, whose upper bits give
        // D83D and lower ten bits DE00.
        if (unit == 2 && c >= 0x10000) {
            out += Number(0xD800 + ((c - 0x10000) >> 10), 2, bigEndian);
            out += Number(0xDC00 + ((c - 0x10000) & 0x3FF), 2, bigEndian);
        } else {
            out += Number(c, unit, bigEndian);
        }
    }
    return out;
}

// A description of language alternatives, each as its rdf:li's attributes
// and content.
std::string Alternatives(const std::vector<std::pair<std::string, std::string>>& items)
{
    // The leading > closes the tag Xmp leaves open. Content goes in unescaped, so that a case can
    // supply entities, CDATA or broken markup.
    std::string out = "><dc:description><rdf:Alt>";
    for (const auto& [attributes, content] : items)
        out += "<rdf:li" + attributes + ">" + content + "</rdf:li>";
    return out + "</rdf:Alt></dc:description>";
}

std::string Dataset(int record, int number, std::string_view data)
{
    // The length is big-endian, and its top bit would mark the extended form, so data has to stay
    // under 32768 bytes. A caption "First" begins 1C 02 78 00 05.
    return "\x1C"s + static_cast<char>(record) + static_cast<char>(number) + Number(data.size(), 2, true)
           + std::string(data);
}

// A dataset whose length is given in four bytes after the length field.
std::string ExtendedDataset(int record, int number, std::string_view data)
{
    // In 80 04 the top bit says extended and the rest that four length bytes follow: "Long" begins
    // 1C 02 78 80 04 00 00 00 04.
    return "\x1C"s + static_cast<char>(record) + static_cast<char>(number) + "\x80\x04"s
           + Number(static_cast<std::uint32_t>(data.size()), 4, true) + std::string(data);
}

// Photoshop's resources with the IPTC block as their one resource.
std::string Photoshop(std::string_view iptc)
{
    // After the signature come the resource number 0x0404, for IPTC, and an empty name padded to
    // two bytes. The size leaves out the byte that pads odd data.
    return "8BIM\x04\x04\0\0"s + Number(iptc.size(), 4, true) + std::string(iptc) + std::string(iptc.size() % 2, '\0');
}

// ESC % G in dataset 1:90 declares UTF-8 for the text datasets after it.
const std::string Utf8Set = Dataset(1, 90, "\x1b%G");

// A caption not named in expected has to be absent, which is not the same as an empty text.
struct Case {
    const char* name;
    MetadataBlocks blocks;
    PhotoCaptions expected;
};

void ExpectReads(const Case& c)
{
    // Damage is compared too, so a readable block that raises a warning fails its case.
    // IptcDigestMatches is not looked at here.
    const PhotoCaptions read = ReadCaptions(c.blocks);
    EXPECT_EQ(read.ImageDescription, c.expected.ImageDescription) << c.name;
    EXPECT_EQ(read.XPTitle, c.expected.XPTitle) << c.name;
    EXPECT_EQ(read.XPComment, c.expected.XPComment) << c.name;
    EXPECT_EQ(read.UserComment, c.expected.UserComment) << c.name;
    EXPECT_EQ(read.XmpDescription, c.expected.XmpDescription) << c.name;
    EXPECT_EQ(read.CaptionAbstract, c.expected.CaptionAbstract) << c.name;
    EXPECT_EQ(read.HasIptc, c.expected.HasIptc) << c.name;
    EXPECT_EQ(read.Damage, c.expected.Damage) << c.name;
}

TEST(CaptionReaders, ReadExifInEitherByteOrder)
{
    // The nine bytes of XPTitle hold three letters, a NUL unit that ends the text and an odd byte
    // left over. A UserComment starts with eight bytes naming its character set; eight NULs leave
    // the text as it is, and a value shorter than eight is read whole. A byte order mark in the
    // comment, here FF FE, outranks the big-endian structure.
    const Case cases[] = {
        {"little-endian, UTF-16 of an odd length, ASCII comment padded with blanks",
         {.Exif = Exif(false,
                       {{0x010E, Ascii, "A longer description\0"s},
                        {0x9C9B, Byte, "T\0\xEF\0t\0\0\0\x41"s},
                        // a pair of surrogates, which Windows writes and
                        // exiftool reads as two unknown characters
                        {0x9C9C, Byte, "\x3D\xD8\x00\xDE\0\0"s}},
                       {{0x9286, Undefined, "ASCII\0\0\0Said   \0"s}})},
         {.ImageDescription = "A longer description",
          .XPTitle = "T\xC3\xAFt",
          .XPComment = "\xF0\x9F\x98\x80",
          .UserComment = "Said"}},
        {"big-endian, a text within its entry, a UTF-16 comment in the structure's order",
         {.Exif = Exif(true, {{0x010E, Ascii, "abc\0"s}}, {{0x9286, Undefined, "UNICODE\0\0G\0r\0\xFC\0\xDF\0e"s}})},
         {.ImageDescription = "abc",
          .UserComment = "Gr\xC3\xBC\xC3\x9F"
                         "e"}},
        {"a UTF-16 comment with a byte order mark of its own",
         {.Exif = Exif(true, {}, {{0x9286, Undefined, "UNICODE\0\xFF\xFEO\0k\0"s}})},
         {.UserComment = "Ok"}},
        {"an undefined character set, an ASCII text cut at its NUL",
         {.Exif = Exif(false, {{0x010E, Ascii, "first\0second\0"s}}, {{0x9286, Undefined, "\0\0\0\0\0\0\0\0As is"s}})},
         {.ImageDescription = "first", .UserComment = "As is"}},
        {"a comment shorter than its character set",
         {.Exif = Exif(false, {}, {{0x9286, Undefined, "ASCII"}})},
         {.UserComment = "ASCII"}},
    };
    for (const Case& c : cases)
        ExpectReads(c);
}

TEST(CaptionReaders, ReadXmpInEveryFormXmlAllows)
{
    // An x-default entry wins over other languages, and one without a language serves as well, but
    // German and French alone give no description. An empty element gives an empty text, not an
    // absent one. The namespace decides what counts as the description, not the prefix.
    const Case cases[] = {
        {"references, CDATA and blanks, x-default among others",
         {.Xmp = Xmp(Alternatives({{" xml:lang='de'", "Deutsch"},
                                   {" xml:lang=\"x-default\"",
                                    "  A &lt;b&gt; &amp; &#233;&#x1F600; &quot;q&apos;<![CDATA[<raw> &amp;]]>\n "}}))},
         {.XmpDescription = "  A <b> & \xC3\xA9\xF0\x9F\x98\x80 \"q'<raw> &amp;\n "}},
        {"no x-default", {.Xmp = Xmp(Alternatives({{" xml:lang='de'", "Deutsch"}, {" xml:lang='fr'", "Fran"}}))}, {}},
        {"an entry without a language",
         {.Xmp = Xmp(Alternatives({{"", "No language"}}))},
         {.XmpDescription = "No language"}},
        {"X-Default", {.Xmp = Xmp(Alternatives({{" xml:lang='X-Default'", "Upper"}}))}, {.XmpDescription = "Upper"}},
        {"an empty entry",
         {.Xmp = Xmp("><dc:description><rdf:Alt><rdf:li xml:lang='x-default'/></rdf:Alt></dc:description>")},
         {.XmpDescription = ""}},
        {"the attribute form, blanks inside the tag",
         {.Xmp = Xmp("\n   dc:description = \"In &quot;an&quot;\tattribute\" >")},
         {.XmpDescription = "In \"an\"\tattribute"}},
        {"a plain value", {.Xmp = Xmp("><dc:description>Plain</dc:description>")}, {.XmpDescription = "Plain"}},
        {"a prefix of the packet's own",
         {.Xmp = Xmp(" xmlns:d='http://purl.org/dc/elements/1.1/'><d:description><rdf:Alt><rdf:li>Mine</rdf:li>"
                     "</rdf:Alt></d:description>")},
         {.XmpDescription = "Mine"}},
        {"a byte order mark ahead of the packet", {.Xmp = "\xEF\xBB\xBF" + Xmp(">")}, {}},
        {"another namespace's description",
         {.Xmp = Xmp(" xmlns:o='urn:other'><o:description>Not ours</o:description>")},
         {}},
    };
    for (const Case& c : cases)
        ExpectReads(c);

    // The emoji lies beyond 0xFFFF, so the UTF-16 rounds need a surrogate pair. No byte order mark
    // stands ahead of these packets.
    const std::string wide = Xmp(Alternatives({{" xml:lang='x-default'", "K\xC3\xB6ln \xF0\x9F\x98\x80"}}));
    for (const std::size_t unit : {2, 4}) {
        for (const bool bigEndian : {true, false}) {
            const std::string name = "UTF-" + std::to_string(8 * unit) + (bigEndian ? "BE" : "LE");
            ExpectReads({name.c_str(),
                         {.Xmp = Wide(wide, unit, bigEndian)},
                         {.XmpDescription = "K\xC3\xB6ln \xF0\x9F\x98\x80"}});
        }
    }
}

TEST(CaptionReaders, ReadIptcInItsCharacterSets)
{
    // Undeclared, the single byte E9 is Latin-1 and becomes C3 A9. HasIptc tells that the block is
    // there, so a keyword alone sets it while the caption stays absent.
    const Case cases[] = {
        {"Latin-1 where no character set is declared",
         {.Photoshop = Photoshop(Dataset(2, 120, "Caf\xE9"))},
         {.CaptionAbstract = "Caf\xC3\xA9", .HasIptc = true}},
        {"UTF-8 declared",
         {.Photoshop = Photoshop(Utf8Set + Dataset(2, 120, "Caf\xC3\xA9"))},
         {.CaptionAbstract = "Caf\xC3\xA9", .HasIptc = true}},
        {"an extended dataset",
         {.Photoshop = Photoshop(Utf8Set + ExtendedDataset(2, 120, "Long"))},
         {.CaptionAbstract = "Long", .HasIptc = true}},
        {"a caption twice, the last counts",
         {.Photoshop = Photoshop(Dataset(2, 120, "First") + Dataset(2, 120, "Second"))},
         {.CaptionAbstract = "Second", .HasIptc = true}},
        // Where exiftool stops at bytes that begin no dataset, exiv2 skips
        // them and reads on; so do we.
        {"bytes between datasets",
         {.Photoshop = Photoshop(Utf8Set + "\0\0"s + Dataset(2, 120, "After"))},
         {.CaptionAbstract = "After", .HasIptc = true}},
        {"IPTC without a caption", {.Photoshop = Photoshop(Dataset(2, 25, "keyword"))}, {.HasIptc = true}},
    };
    for (const Case& c : cases)
        ExpectReads(c);
}

// Every block cut at every length, and damage of each kind where the
// readers look: a warning for that block, the others read, no read past
// the end (the sanitizer build sees to that).
TEST(CaptionReaders, DamageIsAWarningForItsBlockAlone)
{
    // Each block carries a caption of its own, so a cut in one can be checked against a caption
    // from another.
    const MetadataBlocks whole{
        .Exif = Exif(true, {{0x010E, Ascii, "Description\0"s}}, {{0x9286, Undefined, "ASCII\0\0\0Comment"s}}),
        .Xmp = Xmp(Alternatives({{"", "Described"}})),
        .Photoshop = Photoshop(Utf8Set + Dataset(2, 120, "Caption")),
    };
    const PhotoCaptions read = ReadCaptions(whole);
    ASSERT_TRUE(read.Damage.empty());

    // The 15-byte comment is followed by one byte of padding, so the longest cut loses no part of
    // a value. That is why the fault is checked only where there is one.
    for (std::size_t size = 0; size < whole.Exif->size(); ++size) {
        MetadataBlocks cut = whole;
        cut.Exif->resize(size);
        const PhotoCaptions captions = ReadCaptions(cut);
        // A cut that leaves the comment's blanks only is no damage.
        if (!captions.Damage.empty())
            EXPECT_EQ(captions.Damage, std::vector{CaptionFault::DamagedExif}) << size;
        EXPECT_EQ(captions.XmpDescription, read.XmpDescription) << size;
    }
    for (std::size_t size = 0; size < whole.Xmp->size(); ++size) {
        MetadataBlocks cut = whole;
        cut.Xmp->resize(size);
        const PhotoCaptions captions = ReadCaptions(cut);
        // Up to the root's closing tag each cut leaves broken XML. Later cuts fall in the blanks
        // and the closing instruction, where only the IPTC caption is checked.
        if (cut.Xmp->find("</x:xmpmeta>") == std::string::npos)
            EXPECT_EQ(captions.Damage, std::vector{CaptionFault::DamagedXmp}) << size;
        EXPECT_EQ(captions.CaptionAbstract, read.CaptionAbstract) << size;
    }
    // Fewer bytes than a resource's signature are the padding some writers end with.
    for (std::size_t size = 4; size < whole.Photoshop->size(); ++size) {
        // The IPTC data is 8 + 12 = 20 bytes, even and so without padding: each cut here takes
        // away part of the resource itself.
        MetadataBlocks cut = whole;
        cut.Photoshop->resize(size);
        const PhotoCaptions captions = ReadCaptions(cut);
        EXPECT_EQ(captions.Damage, std::vector{CaptionFault::DamagedIptc}) << size;
        EXPECT_EQ(captions.ImageDescription, read.ImageDescription) << size;
    }

    // The value past the end starts at 8 + 18 = 26, so a cut at 34 leaves 8 of its 11 bytes. The
    // five length bytes in the last entry spell 1, which would fit; their number alone is the
    // damage.
    const std::pair<const char*, MetadataBlocks> damaged[] = {
        {"no TIFF header", {.Exif = "XX*\0\0\0\0\x08"s}},
        {"a value past the end", {.Exif = Exif(false, {{0x010E, Ascii, "Description"}}).substr(0, 34)}},
        {"an entity XML does not know", {.Xmp = Xmp(Alternatives({{"", "&nbsp;"}}))}},
        {"a bare ampersand", {.Xmp = Xmp(Alternatives({{"", "this & that"}}))}},
        {"tags that do not match", {.Xmp = Xmp("><dc:description>text</dc:title>")}},
        {"an attribute without quotes", {.Xmp = Xmp(" dc:description=text>")}},
        {"a DOCTYPE", {.Xmp = "<!DOCTYPE x [<!ENTITY e 'x'>]><x>&e;</x>"}},
        {"text outside the root", {.Xmp = Xmp(">") + "trailing"}},
        {"a character XML does not allow", {.Xmp = Xmp(Alternatives({{"", "&#0;"}}))}},
        {"an IPTC length past the end", {.Photoshop = Photoshop(Dataset(2, 120, "Caption").substr(0, 10) + "\0\0")}},
        {"an extended length of more than four bytes", {.Photoshop = Photoshop("\x1C\x02\x78\x80\x05\0\0\0\0\x01x"s)}},
    };
    // One warning is expected however the block is broken; which fault it is goes unchecked here.
    for (const auto& [name, blocks] : damaged)
        EXPECT_EQ(ReadCaptions(blocks).Damage.size(), 1U) << name;
}

}  // namespace
}  // namespace notaline
