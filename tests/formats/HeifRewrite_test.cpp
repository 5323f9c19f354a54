// SPDX-License-Identifier: MIT
#include "formats/HeifRewrite.h"

#include "formats/HeifFile.h"
#include "formats/IsobmffError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace notaline {
namespace {

// The size in front counts its own 4 bytes and the 4 of the type, so a box without payload has
// size 8 and "free" with "1234" has size 12.
std::string BoxOf(std::string_view type, std::string_view payload)
{
    return BigEndian(payload.size() + 8, 4) + std::string(type) + std::string(payload);
}

// A full box puts one version byte and three flag bytes ahead of its payload, which makes 12 bytes
// of header in all.
std::string FullBoxOf(std::string_view type, int version, std::string_view payload, std::uint32_t flags = 0)
{
    return BoxOf(type, BigEndian(static_cast<std::uint64_t>(version), 1) + BigEndian(flags, 3) + std::string(payload));
}

// A TIFF structure with the artist alone in IFD0.
const std::string Tiff = std::string("MM\0*\0\0\0\x08\0\x01\x01\x3B\0\x02\0\0\0\x03Me\0\0\0\0\0\0", 26);
// The items' contents differ from one another, so an offset that points to the wrong item fails
// the comparison.
const std::string Picture = "PICTURE-DATA-0123456789";
const std::string Thumbnail = "THUMB";
const std::string GridData = "GRIDGRID";
const std::string ThumbnailXmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>thumbnail</x:xmpmeta>";

// A small HEIF made byte by byte: a primary picture item and a thumbnail
// item in mdat, optionally an EXIF item ahead of them there and a grid
// item in idat, in the iloc version and field sizes asked for.
struct Synthetic {
    // The version changes the layout of iloc: below 2, the item count and IDs take 2 bytes, from 2
    // on 4 bytes; from 1 on, an entry also has a construction method and room for an extent index.
    int IlocVersion = 1;
    std::size_t OffsetSize = 4;
    std::size_t LengthSize = 4;
    // At 0 there is no base offset and the extents hold positions in the file. Otherwise the base
    // holds the position and the extent offset is 0, which is what lets OffsetSize be 0 as well.
    std::size_t BaseOffsetSize = 0;
    std::size_t IndexSize = 0;
    bool References = true;
    bool Exif = false;
    // Has an effect only together with Exif.
    bool ExifInIdat = false;
    bool Grid = false;
    bool ThumbnailXmp = false;  // an XMP item describing the thumbnail alone
    bool MdatFirst = false;
    // ToEnd does not go together with MdatFirst: an mdat that runs to the end of the file would
    // take in the meta box behind it.
    Box::SizeForm MdatForm = Box::SizeForm::Compact;
    // Must differ from 2, 3, 7 and 8, the IDs that ItemsOf gives to the other items.
    std::uint32_t PictureId = 1;
    std::string Brand = "heic";
    std::string Handler = "pict";
    std::string MoreMetaChildren;
    std::string MoreTopLevel;
    std::string AfterMeta;  // top-level boxes between meta and mdat
    // Changes a finished iloc entry's fields: id -> {construction, data reference, extent length or 0 for as made}.
    std::function<void(std::uint32_t id, int& construction, int& reference, std::uint64_t& offset,
                       std::uint64_t& length)>
        Entry;
};

struct Item {
    std::uint32_t Id;
    std::string Type;
    std::string Data;
    bool InIdat = false;
};

// MetaOf and MdatOf both go by this list, and its order is the order of the data in mdat and in
// idat. That is what makes the offsets in iloc agree with the bytes written.
std::vector<Item> ItemsOf(const Synthetic& s)
{
    std::vector<Item> items;
    // The four zero bytes ahead of the TIFF data are the offset field that opens an EXIF item in
    // HEIF; zero means that the TIFF header follows at once.
    if (s.Exif)
        items.push_back({7, "Exif", BigEndian(0, 4) + Tiff, s.ExifInIdat});
    items.push_back({s.PictureId, "hvc1", Picture});
    items.push_back({2, "hvc1", Thumbnail});
    if (s.Grid)
        items.push_back({3, "grid", GridData, true});
    if (s.ThumbnailXmp)
        items.push_back({8, "mime", ThumbnailXmp});
    return items;
}

// The position passed in changes the values in iloc but not their widths, so the box has the same
// length for any position. Make relies on this to measure the box first and fill in real offsets
// second.
std::string MetaOf(const Synthetic& s, std::uint64_t mdatPayloadAt)
{
    const std::vector<Item> items = ItemsOf(s);
    std::string infos = BigEndian(items.size(), 2);
    for (const Item& item : items)
        infos += FullBoxOf("infe", 2,
                           BigEndian(item.Id, 2) + BigEndian(0, 2) + item.Type + '\0'
                               + (item.Type == "mime" ? std::string("application/rdf+xml\0", 20) : ""));
    const std::size_t idSize = s.IlocVersion < 2 ? 2 : 4;
    // The four field sizes share two bytes, four bits each: the default sizes 4, 4, 0 and 0 give
    // 0x4400.
    std::string iloc = BigEndian(s.OffsetSize << 12 | s.LengthSize << 8 | s.BaseOffsetSize << 4 | s.IndexSize, 2)
                       + BigEndian(items.size(), idSize);
    std::uint64_t inMdat = mdatPayloadAt;
    std::uint64_t inIdat = 0;
    for (const Item& item : items) {
        // Construction method 1 counts offsets from the start of the idat payload, method 0 from
        // the start of the file, hence the two running positions.
        int construction = item.InIdat ? 1 : 0;
        int reference = 0;
        std::uint64_t offset = item.InIdat ? inIdat : inMdat;
        std::uint64_t length = item.Data.size();
        (item.InIdat ? inIdat : inMdat) += item.Data.size();
        // The running positions have already moved on by the real data size, so a change made here
        // falsifies this one entry and leaves the places of the following items right.
        if (s.Entry)
            s.Entry(item.Id, construction, reference, offset, length);
        // Where there is a base offset, it holds the place, and the extent counts from it.
        const std::uint64_t base = s.BaseOffsetSize > 0 ? offset : 0;
        iloc += BigEndian(item.Id, idSize);
        if (s.IlocVersion >= 1)
            iloc += BigEndian(static_cast<std::uint64_t>(construction), 2);
        iloc +=
            BigEndian(static_cast<std::uint64_t>(reference), 2) + BigEndian(base, s.BaseOffsetSize) + BigEndian(1, 2);
        if (s.IlocVersion >= 1)
            iloc += BigEndian(0, s.IndexSize);
        // With a base offset the difference is 0, which fits even a field of no bytes.
        iloc += BigEndian(offset - base, s.OffsetSize) + BigEndian(length, s.LengthSize);
    }
    // The 13 zero bytes that end hdlr are 12 reserved ones and the terminator of an empty name.
    std::string children = FullBoxOf("hdlr", 0, BigEndian(0, 4) + s.Handler + std::string(13, '\0'))
                           + FullBoxOf("pitm", 0, BigEndian(s.PictureId, 2)) + FullBoxOf("iinf", 0, infos)
                           + FullBoxOf("iloc", s.IlocVersion, iloc);
    // The thumbnail points to the picture by thmb, and the XMP item to the thumbnail by cdsc.
    // Without References that XMP item would describe nothing in particular.
    if (s.References)
        children +=
            FullBoxOf("iref", 0,
                      BoxOf("thmb", BigEndian(2, 2) + BigEndian(1, 2) + BigEndian(s.PictureId, 2))
                          + (s.ThumbnailXmp ? BoxOf("cdsc", BigEndian(8, 2) + BigEndian(1, 2) + BigEndian(2, 2)) : ""));
    // Joined in the order in which the loop above counted its idat offsets.
    std::string idat;
    for (const Item& item : items)
        if (item.InIdat)
            idat += item.Data;
    if (!idat.empty())
        children += BoxOf("idat", idat);
    return FullBoxOf("meta", 0, children + s.MoreMetaChildren);
}

std::string MdatOf(const Synthetic& s)
{
    std::string data;
    for (const Item& item : ItemsOf(s))
        if (!item.InIdat)
            data += item.Data;
    // A size field of 1 says that the real size follows the type in 8 bytes, which makes the
    // header 16 bytes long. A size field of 0, below, means that the box reaches to the end of the
    // file.
    if (s.MdatForm == Box::SizeForm::Large)
        return BigEndian(1, 4) + "mdat" + BigEndian(data.size() + 16, 8) + data;
    if (s.MdatForm == Box::SizeForm::ToEnd)
        return BigEndian(0, 4) + "mdat" + data;
    return BoxOf("mdat", data);
}

std::string Make(const Synthetic& s)
{
    // For "heic" the ftyp box has 8 + 4 + 4 + 4 + 4 = 24 bytes. Any other brand is listed without
    // "mif1", so that nothing in the box marks the file as HEIF.
    const std::string ftyp = BoxOf("ftyp", s.Brand + BigEndian(0, 4) + s.Brand + (s.Brand == "heic" ? "mif1" : ""));
    const std::string mdat = MdatOf(s);
    const std::size_t mdatHeader = s.MdatForm == Box::SizeForm::Large ? 16 : 8;
    // Here the place of the mdat payload does not depend on the meta box, so one pass is enough:
    // 24 + 8 = 32 with a compact header. AfterMeta is not used in this layout.
    if (s.MdatFirst)
        return ftyp + mdat + MetaOf(s, ftyp.size() + mdatHeader) + s.MoreTopLevel;
    // The first call to MetaOf is for its length alone, with 0 as a placeholder position. The
    // second call gets the real position, which lies behind ftyp, meta, AfterMeta and the mdat
    // header.
    const std::size_t metaSize = MetaOf(s, 0).size() + s.AfterMeta.size();
    // An mdat that runs to the end has to come last, or it would swallow the additional boxes.
    const std::string last = s.MdatForm == Box::SizeForm::ToEnd ? s.MoreTopLevel + mdat : mdat + s.MoreTopLevel;
    return ftyp + MetaOf(s, ftyp.size() + metaSize + mdatHeader) + s.AfterMeta + last;
}

// The data of the item, from its extents in the file or in idat.
std::string ItemData(const HeifFile& file, const std::string& bytes, std::uint32_t id)
{
    const ItemLocation* item = file.Meta.LocationOf(id);
    EXPECT_NE(item, nullptr) << id;
    // EXPECT_NE records a failure but lets the test run on, so the null pointer still has to be
    // caught here.
    return item ? ItemData(file, *item, ReadFrom(bytes)) : std::string();
}

// Carries out a rewrite in memory: each piece of the plan gives first its new bytes, then the
// range of the old file to copy, with End not included.
std::string Applied(const std::string& old, const std::vector<SegmentEdit>& edits)
{
    std::string bytes;
    for (const RewritePiece& piece : PlanRewrite(old.size(), edits).Pieces)
        bytes += piece.Bytes + old.substr(piece.Copied.Begin, piece.Copied.End - piece.Copied.Begin);
    return bytes;
}

HeifFile Read(const std::string& bytes)
{
    return ReadHeifFile(ReadFrom(bytes), bytes.size());
}

const std::string NewXmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
// At 66 bytes against 26 this does not fit where Make puts the old TIFF data, so a rewrite has to
// find another place for it.
const std::string LongerTiff = Tiff + std::string(40, 'x');

struct RewriteCase {
    const char* Name;
    Synthetic Layout;
};

TEST(HeifRewrite, KeepsEveryOtherItemWhereverItsDataMoves)
{
    // The layouts vary what a rewrite has to correct when data moves: the iloc version, field
    // widths, base offsets, the form of the mdat header, and the order of meta and mdat.
    const RewriteCase cases[] = {
        {"iloc 0, no references", {.IlocVersion = 0, .References = false}},
        {"iloc 1 with base offsets, a large mdat", {.BaseOffsetSize = 4, .MdatForm = Box::SizeForm::Large}},
        {"iloc 2, 8-byte fields, extent indexes", {.IlocVersion = 2, .OffsetSize = 8, .LengthSize = 8, .IndexSize = 4}},
        {"an mdat to the end of the file", {.MdatForm = Box::SizeForm::ToEnd}},
        {"an EXIF item ahead of the picture", {.Exif = true, .Grid = true}},
        {"the mdat ahead of the meta box", {.BaseOffsetSize = 8, .Exif = true, .MdatFirst = true}},
        {"only base offsets", {.OffsetSize = 0, .BaseOffsetSize = 4, .Exif = true}},
        {"an XMP item of the thumbnail's", {.ThumbnailXmp = true}},
        {"extra boxes", {.MoreMetaChildren = BoxOf("free", "1234"), .MoreTopLevel = BoxOf("skip", "")}},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string old = Make(c.Layout);
        const HeifFile before = Read(old);
        const HeifBlocks now{LongerTiff, NewXmp};
        const std::string bytes = Applied(old, HeifBlockEdits(before, now));
        const HeifFile after = Read(bytes);
        EXPECT_EQ(BlocksOf(after), now);
        EXPECT_EQ(ItemData(after, bytes, c.Layout.PictureId), Picture);
        EXPECT_EQ(ItemData(after, bytes, 2), Thumbnail);
        if (c.Layout.Grid)
            EXPECT_EQ(ItemData(after, bytes, 3), GridData);
        if (c.Layout.ThumbnailXmp)
            EXPECT_EQ(ItemData(after, bytes, 8), ThumbnailXmp);
        // The rewrite must keep to the iloc version and these field widths as it found them; an ID
        // or offset that does not fit is a reason for refusal, not for wider fields.
        EXPECT_EQ(after.Meta.Locations.Version, before.Meta.Locations.Version);
        EXPECT_EQ(after.Meta.Locations.OffsetSize, before.Meta.Locations.OffsetSize);
        EXPECT_EQ(after.Meta.Locations.BaseOffsetSize, before.Meta.Locations.BaseOffsetSize);
        // This also covers the layout made without references, where the rewrite has to add the
        // iref box itself. It is an ASSERT because the loop below dereferences the value.
        ASSERT_TRUE(after.Meta.References);
        // An EXIF item made by Synthetic has no cdsc reference to begin with, so it is not asked
        // for one. Items that the rewrite adds must each point to the primary picture and to
        // nothing else.
        for (const MetadataItem& item :
             c.Layout.Exif ? std::vector{*after.Xmp} : std::vector{*after.Exif, *after.Xmp}) {
            const auto& references = after.Meta.References->References;
            EXPECT_TRUE(std::ranges::any_of(references, [&](const ItemReference& reference) {
                return reference.Type == FourCc("cdsc") && reference.From == item.Id
                       && reference.To == std::vector<std::uint32_t>{c.Layout.PictureId};
            }));
        }
        // A second rewrite with the same blocks has nothing to do.
        EXPECT_TRUE(HeifBlockEdits(after, now).empty());
    }
}

// Serves files whose picture has ID 1 and a single extent in mdat; the pointer is not checked, so
// another PictureId would not do.
std::uint64_t PictureAt(const HeifFile& file)
{
    const ItemLocation* picture = file.Meta.LocationOf(1);
    return picture->BaseOffset + picture->Extents[0].Offset;
}

// Where the new data goes: where it fits, in place; where it does not,
// behind everything, the old data zeroed; so the picture data stays put.
TEST(HeifRewrite, MovesNoPictureDataToMakeRoom)
{
    const std::string old = Make({.Exif = true});
    // The EXIF item lies directly ahead of the picture and has 4 + 26 = 30 bytes. The ASSERT below
    // makes sure of that before the later checks build on it.
    const std::string oldExif = old.substr(PictureAt(Read(old)) - 30, 30);
    ASSERT_EQ(oldExif.substr(4), Tiff);
    const std::string shorter = Tiff.substr(0, 20);
    const struct {
        const char* Name;
        std::string Tiff;
        // The longer block goes into an mdat box of its own at the end of the file, which adds 8
        // bytes of box header, the 4-byte offset field and 66 bytes of TIFF data: 78 in all. The
        // shorter one needs 4 + 20 = 24 of the 30 old bytes, so the file does not grow.
        std::size_t Grown;
    } cases[] = {{"shorter", shorter, 0}, {"longer", LongerTiff, 8 + 4 + LongerTiff.size()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string bytes = Applied(old, HeifBlockEdits(Read(old), {c.Tiff, std::nullopt}));
        const HeifFile after = Read(bytes);
        EXPECT_EQ(BlocksOf(after).Tiff, c.Tiff);
        EXPECT_EQ(bytes.size(), old.size() + c.Grown);
        EXPECT_EQ(PictureAt(after), PictureAt(Read(old)));
        EXPECT_EQ(ItemData(after, bytes, 1), Picture);
        // Where the old EXIF lay: the new one where it fits, else zeros; no old byte stays.
        std::string there = c.Grown == 0 ? BigEndian(0, 4) + c.Tiff : std::string();
        // Pads the expectation to the old 30 bytes: 24 new bytes and 6 zeros for the shorter
        // block, 30 zeros for the longer one.
        there.resize(oldExif.size(), '\0');
        EXPECT_EQ(bytes.substr(PictureAt(after) - oldExif.size(), oldExif.size()), there);
    }
}

// Once moved to the end, the data takes its old place whatever its length:
// rewrites back and forth give the same bytes, and leave no room behind.
TEST(HeifRewrite, GivesTheSameFileForTheSameBlocksAgain)
{
    std::string bytes = Make({.Exif = true});
    std::vector<std::string> saved;
    for (int i = 0; i < 4; ++i) {
        // In each round one block is long and the other short, and they swap in the next, so the
        // data at the end has to shrink and grow by turns.
        const std::string tiff = i % 2 == 0 ? LongerTiff : Tiff.substr(0, 20);
        const std::string xmp = i % 2 == 0 ? NewXmp : NewXmp + std::string(90, ' ');
        bytes = Applied(bytes, HeifBlockEdits(Read(bytes), {tiff, xmp}));
        saved.push_back(bytes);
    }
    // Rounds 0 and 2 save the same blocks, as do rounds 1 and 3. The file from Make is not
    // compared, because the first rewrite is the one that moves the data to the end.
    EXPECT_EQ(saved[2], saved[0]);
    EXPECT_EQ(saved[3], saved[1]);
    EXPECT_EQ(ItemData(Read(saved[3]), saved[3], 1), Picture);
}

// A new item's entries make the meta box grow; a free box behind it gives
// up the room, so that nothing behind them moves.
TEST(HeifRewrite, TakesTheMetaBoxesGrowthFromAFreeBoxBehindIt)
{
    // The free box takes 208 bytes between meta and mdat, room enough for the entries of one new
    // item.
    const std::string old = Make({.AfterMeta = BoxOf("free", std::string(200, '\0'))});
    const std::string bytes = Applied(old, HeifBlockEdits(Read(old), {std::nullopt, NewXmp}));
    const HeifFile after = Read(bytes);
    EXPECT_EQ(BlocksOf(after).Xmp, NewXmp);
    EXPECT_EQ(PictureAt(after), PictureAt(Read(old)));
    // From the picture onwards the old bytes stay as they are, and the XMP data follows in a new
    // mdat box at the end.
    EXPECT_EQ(bytes.substr(PictureAt(after)), old.substr(PictureAt(Read(old))) + BoxOf("mdat", NewXmp));
}

TEST(HeifRewrite, LeavesAnEmptyExifWhereTheBlockIsTakenOut)
{
    const std::string old = Make({.Exif = true});
    const std::string bytes = Applied(old, HeifBlockEdits(Read(old), {std::nullopt, std::nullopt}));
    const HeifFile after = Read(bytes);
    // The item stays and holds the smallest TIFF structure: 8 bytes of header, an entry count of 0
    // in 2 bytes, and 4 zero bytes for no further directory.
    EXPECT_EQ(BlocksOf(after).Tiff, std::string("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14));
    EXPECT_EQ(ItemData(after, bytes, 1), Picture);
}

// A caption read takes what lies ahead of bytes that are no whole box; a
// rewrite refuses them (below).
TEST(HeifRead, PassesOverBytesThatAreNoBoxAfterTheMetaBox)
{
    // Four bytes are too few even for the 8-byte header of a box.
    const std::string bytes = Make({.Exif = true}) + "junk";
    EXPECT_EQ(BlocksOf(Read(bytes)).Tiff, Tiff);
    // Cutting 10 bytes takes off "junk", the 5 bytes of the thumbnail and the last byte of the
    // picture. The mdat box then claims more than the file has, but the EXIF data at its front is
    // still whole.
    EXPECT_EQ(BlocksOf(Read(bytes.substr(0, bytes.size() - 10))).Tiff, Tiff);
}

struct RefusalCase {
    const char* Name;
    std::string Bytes;
    IsobmffFault Fault;
    // Make({}) has neither block, so by default there is something to add, and a case cannot pass
    // for want of work to do.
    HeifBlocks Now = {Tiff, NewXmp};
};

// The caller must not ask for more bytes than there are, since the unsigned subtraction would wrap
// around to a huge size.
std::string Truncated(std::string bytes, std::size_t by)
{
    bytes.resize(bytes.size() - by);
    return bytes;
}

TEST(HeifRewrite, RefusesWhatItCannotProveSafe)
{
    // Builds an Entry hook that falsifies a single item and keeps its offset. The values are
    // captured by copy, because the hook runs after this lambda has returned.
    const auto entry = [](std::uint32_t which, int construction, int reference, std::uint64_t length) {
        return [=](std::uint32_t id, int& c, int& r, std::uint64_t&, std::uint64_t& l) {
            if (id != which)
                return;
            c = construction;
            r = reference;
            l = length;
        };
    };
    // The thumbnail starts where the picture ends, so moving it back by 3 lays it over the
    // picture's last 3 bytes.
    const auto overlapping = [](std::uint32_t id, int&, int&, std::uint64_t& offset, std::uint64_t&) {
        if (id == 2)
            offset -= 3;
    };
    const std::string good = Make({});
    // The XMP item to be taken out is first put in by a rewrite, as Synthetic can make one for the
    // thumbnail only.
    const std::string withXmp = Applied(good, HeifBlockEdits(Read(good), {std::nullopt, NewXmp}));
    // Most cases spoil one thing in a layout that is otherwise accepted. With the picture at ID
    // 0xFFFF, the next higher ID is 0x10000, which the 16-bit fields of iloc version 1 cannot
    // hold.
    const RefusalCase cases[] = {
        {"not a HEIF brand", Make({.Brand = "isom"}), IsobmffFault::NotHeif},
        {"no picture handler", Make({.Handler = "vide"}), IsobmffFault::NotHeif},
        {"a file cut short", Truncated(good, 3), IsobmffFault::DamagedBox},
        {"bytes after the last box", good + "junk", IsobmffFault::DamagedBox},
        {"a second meta box",
         good + good.substr(Read(good).MetaBox.Begin, Read(good).MetaBox.End - Read(good).MetaBox.Begin),
         IsobmffFault::SecondBox},
        {"a second iloc box", Make({.MoreMetaChildren = FullBoxOf("iloc", 0, BigEndian(0x4400, 2) + BigEndian(0, 2))}),
         IsobmffFault::SecondBox},
        {"a movie box", Make({.MoreTopLevel = BoxOf("moov", "")}), IsobmffFault::UnsupportedLayout},
        {"an unknown meta child", Make({.MoreMetaChildren = BoxOf("abcd", "")}), IsobmffFault::UnsupportedLayout},
        {"data in another file", Make({.Entry = entry(2, 0, 1, 5)}), IsobmffFault::UnsupportedLayout},
        {"an extent to the end", Make({.Entry = entry(2, 0, 0, 0)}), IsobmffFault::UnsupportedLayout},
        {"an extent past the end", Make({.Entry = entry(2, 0, 0, 500)}), IsobmffFault::DamagedItems},
        {"overlapping extents", Make({.Entry = overlapping}), IsobmffFault::OverlappingItems},
        {"EXIF in idat",
         Make({.Exif = true, .ExifInIdat = true, .Grid = true}),
         IsobmffFault::UnsupportedLayout,
         {LongerTiff, NewXmp}},
        {"an XMP block taken out", withXmp, IsobmffFault::UnsupportedLayout, {std::nullopt, std::nullopt}},
        {"a new ID past 16-bit iloc", Make({.PictureId = 0xFFFF}), IsobmffFault::OffsetFieldTooSmall},
    };
    for (const RefusalCase& c : cases) {
        try {
            // Reading and planning share the try block, so a case passes whichever of the two
            // refuses it.
            HeifBlockEdits(Read(c.Bytes), c.Now);
            ADD_FAILURE() << c.Name;
        } catch (const IsobmffError& error) {
            // The fault is compared, not the wording, which appears only in the failure output.
            EXPECT_EQ(error.Fault(), c.Fault) << c.Name << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace notaline
