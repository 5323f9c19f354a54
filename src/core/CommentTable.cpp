// SPDX-License-Identifier: MIT
#include "core/CommentTable.h"

#include "comment/CommentStore.h"
#include "core/Base64.h"

#include <unordered_map>

namespace notaline {

namespace {

constexpr std::string_view Base64Prefix = "base64:";

}  // namespace

std::string TableText(std::string_view bytes)
{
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

void CheckTable(const std::vector<TableRow>& rows)
{
    std::unordered_map<std::string_view, std::size_t> lineOf;
    for (const TableRow& row : rows) {
        if (row.SourceFile == "*")
            throw TableError(row.Line, "SourceFile \"*\" (every file) cannot be imported; name each file");
        if (!IsJpegFileName(row.SourceFile))
            throw TableError(row.Line, "File is not a JPEG: " + row.SourceFile);
        const auto [first, added] = lineOf.try_emplace(row.SourceFile, row.Line);
        if (!added)
            throw TableError(row.Line,
                             row.SourceFile + " is listed twice (first on line " + std::to_string(first->second) + ")");
    }
}

}  // namespace notaline
