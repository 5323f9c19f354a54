// SPDX-License-Identifier: MIT
#pragma once

#include "formats/JpegSegments.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace notaline {

// The largest payload a comment segment's length field can describe.
inline constexpr std::size_t MaxCommentPayload = MaxSegmentPayload;

// The name test: true when the name's extension is one a JPEG goes by,
// ".jpg", ".jpeg", ".jpe" or ".jfif", in any letter case.
bool IsJpegFileName(std::string_view name);

// Raises the name failure for a name that fails the name test, of the
// assertion-failure kind: "File is not a JPEG (FILE, line N)", naming the
// source file and line of the check.
void RequireJpegFileName(const std::string& fileName);

// Raises "Comment too long: ..." for a payload over MaxCommentPayload bytes.
void RequireCommentFits(std::string_view payload);

}  // namespace notaline
