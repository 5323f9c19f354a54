// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The keywords of the text chunks that hold a photo's captions.
inline constexpr std::string_view PngDescriptionKeyword = "Description";
inline constexpr std::string_view PngCommentKeyword = "Comment";
inline constexpr std::string_view PngXmpKeyword = "XML:com.adobe.xmp";
// Where ImageMagick and exiftool keep IPTC and, in older files, EXIF: a
// text chunk holding the block as hexadecimal digits.
inline constexpr std::string_view PngIptcProfileKeyword = "Raw profile type iptc";
inline constexpr std::string_view PngExifProfileKeyword = "Raw profile type exif";

// Whether a chunk of the type holds text under a keyword: tEXt, zTXt, iTXt.
bool IsPngTextChunk(std::string_view type);

// The keyword of a text chunk's data: what comes before its first NUL.
std::string_view PngTextKeyword(std::string_view data);

// The text of a text chunk's data as UTF-8: tEXt's Latin-1 converted, zTXt's
// and a compressed iTXt's inflated. ErrorKind::DamagedPhoto for data that
// breaks the chunk's layout or does not inflate.
std::string ReadPngText(std::string_view type, std::string_view data);

// The whole chunk holding `text` (UTF-8) under `keyword`, in the kind of
// `oldType`, the chunk it replaces, where that kind can hold it: tEXt and
// zTXt hold Latin-1 alone, so other text goes into an iTXt (compressed where
// the old one was). A new chunk, `oldType` empty, is a tEXt where that holds
// the text, else an iTXt.
std::string PngTextChunk(std::string_view keyword, std::string_view text, std::string_view oldType = {});

// The chunk of an XMP packet: an uncompressed iTXt keyed XML:com.adobe.xmp,
// where XMP readers look for it without inflating anything.
std::string PngXmpChunk(std::string_view packet);

// A raw profile's block: the bytes the hexadecimal digits of the text say,
// after its name line and its length line; none where the text is no such
// profile or the digits fall short of the length.
std::optional<std::string> ReadRawProfile(std::string_view text);

// The raw profile `old` with `block` in place of its own, its name line
// kept, laid out as ImageMagick and exiftool write it.
std::string RawProfileText(std::string_view old, std::string_view block);

}  // namespace notaline
