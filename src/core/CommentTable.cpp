// SPDX-License-Identifier: MIT
#include "core/CommentTable.h"

#include "core/Base64.h"
#include "formats/JpegName.h"
#include "platform/AsciiCase.h"
#include "platform/FileIdentity.h"

#include <algorithm>
#include <map>
#include <utility>
#include <variant>

namespace notaline {

namespace {

// Converts comment bytes to and from table text, matches column names to the fields they stand
// for, and checks a table's rows as a whole. The prefix marks text that holds encoded bytes; other
// text stands for itself.
constexpr std::string_view Base64Prefix = "base64:";

// One file, whatever the name it is listed under: its device and inode,
// links followed, or its name where it does not exist.
using FileKey = std::variant<std::pair<dev_t, ino_t>, std::string>;

// Hard links and different spellings of an existing file share a key, while two spellings of a
// missing file do not. A pair never equals a string, so the two sorts of key cannot collide.
FileKey KeyOf(const std::string& path)
{
    if (const std::optional<FileIdentity> identity = IdentityOf(path))
        return std::pair(identity->Device, identity->Inode);
    return path;
}

}  // namespace

std::string TableText(std::string_view bytes)
{
    // A comment that itself begins with the prefix must be encoded, or BytesOfTableText would take
    // its plain text for base64.
    return bytes.starts_with(Base64Prefix) ? Base64TableText(bytes) : std::string(bytes);
}

std::string Base64TableText(std::string_view bytes)
{
    return std::string(Base64Prefix) + EncodeBase64(bytes);
}

std::string BytesOfTableText(std::string_view text)
{
    if (!text.starts_with(Base64Prefix))
        return std::string(text);
    const std::optional<std::string> bytes = DecodeBase64(text.substr(Base64Prefix.size()));
    if (!bytes)
        throw Error("The text after \"base64:\" is not base64");
    return *bytes;
}

// Strips groups from the left until only the tag remains, and each nonempty group must be in the
// list. With File and Image listed, "file:Image:comment" names Comment, and "EXIF:Comment" does
// not.
bool NamesTag(std::string_view key, std::string_view tag, std::initializer_list<std::string_view> groups)
{
    for (;;) {
        const std::size_t colon = key.find(':');
        if (colon == std::string_view::npos)
            return EqualIgnoringAsciiCase(key, tag);
        const std::string_view group = key.substr(0, colon);
        if (!group.empty()
            && std::ranges::none_of(groups, [group](std::string_view g) { return EqualIgnoringAsciiCase(group, g); }))
            return false;
        key.remove_prefix(colon + 1);
    }
}

bool IsCommentKey(std::string_view key)
{
    // exiftool reports the JPEG comment in the groups File (families 0
    // and 1) and Image (family 2), and takes it back under those.
    return NamesTag(key, "Comment", {"File", "Image"});
}

std::optional<DescriptionColumn> DescriptionColumnOf(std::string_view key)
{
    if (NamesTag(key, "ImageDescription", {"EXIF", "IFD0", "Image"}))
        return DescriptionColumn::ImageDescription;
    if (NamesTag(key, "Description", {"XMP", "XMP-dc", "MWG", "Composite", "Image"}))
        return DescriptionColumn::Description;
    if (NamesTag(key, "Caption-Abstract", {"IPTC", "Image"}))
        return DescriptionColumn::CaptionAbstract;
    return std::nullopt;
}

std::optional<std::string>& DescriptionField(TableRow& row, DescriptionColumn column)
{
    switch (column) {
    case DescriptionColumn::ImageDescription:
        return row.ImageDescription;
    case DescriptionColumn::Description:
        return row.Description;
    // Leaves the switch for the return below, so that the function returns a reference on every
    // path.
    case DescriptionColumn::CaptionAbstract:
        break;
    }
    return row.CaptionAbstract;
}

std::optional<std::string> DescriptionOf(const TableRow& row)
{
    // An empty or all-space ImageDescription gives way to the next field; the other two are taken
    // as they are, blank or not.
    if (row.ImageDescription && row.ImageDescription->find_first_not_of(' ') != std::string::npos)
        return row.ImageDescription;
    return row.Description ? row.Description : row.CaptionAbstract;
}

bool IsErrorKey(std::string_view key)
{
    return NamesTag(key, "Error", {"ExifTool"});
}

// Returns the rows in their order, less the repeats, or throws at the first bad row.
std::vector<TableRow> CheckTable(std::vector<TableRow> rows)
{
    std::map<FileKey, const TableRow*> firstRowOf;
    std::vector<TableRow> taken;
    for (TableRow& row : rows) {
        if (row.SourceFile == "*")
            throw TableError(row.Line, "SourceFile \"*\" (every file) cannot be imported; name each file");
        // Names are checked even on rows that carry no comment; the catch adds the row's line and
        // file to the message.
        try {
            RequireJpegFileName(row.SourceFile);
            if (row.Comment)
                RequireCommentFits(*row.Comment);
        } catch (const Error& e) {
            throw TableError(row.Line, row.SourceFile, e);
        }
        // Rows without a comment or with a read error skip the duplicate test and are kept.
        const bool changes = row.Comment && !row.ReadError;
        if (changes) {
            const auto [first, added] = firstRowOf.try_emplace(KeyOf(row.SourceFile), &row);
            if (!added && first->second->Comment != row.Comment)
                throw TableError(row.Line, row.SourceFile + " is the file of line "
                                               + std::to_string(first->second->Line) + " (" + first->second->SourceFile
                                               + ") with another comment");
            if (!added)
                continue;
        }
        // Copied, not moved: firstRowOf points into rows, and later rows are still compared with
        // this comment.
        taken.push_back(row);
    }
    return taken;
}

}  // namespace notaline
