/*
 * Converts comment payload bytes to the text box's 16-bit text and back; the overloads without a
 * character set pass the current one to those that do the work.
 */
#include "complib/CommentText.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace notaline {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char NUL = '\0';

}  // namespace

std::u16string CommentToText(std::string_view payload)
{
    return CommentToText(payload, CodePage::Current());
}

std::string TextToComment(std::u16string_view text)
{
    return TextToComment(text, CodePage::Current());
}

std::u16string CommentToText(std::string_view payload, const CodePage& codePage)
{
    std::u16string text;
    std::size_t position = 0;
    while (position < payload.size() && payload[position] != NUL) {
        // The explicit length 3 keeps the NUL in the search set; npos, when nothing is found,
        // becomes the payload's size.
        const std::size_t end =
            std::min(payload.find_first_of(std::string_view("\r\n\0", 3), position), payload.size());
        // Each line is decoded by itself, so no multi-byte character is ever
        // read across a line break.
        text += codePage.Decode(payload.substr(position, end - position));
        text += u"\r\n";
        position = end;
        // CR then LF counts as one break, LF then CR as two; at a NUL neither test advances, and
        // the loop ends.
        if (position < payload.size() && payload[position] == CR)
            ++position;
        if (position < payload.size() && payload[position] == LF)
            ++position;
    }
    return text;
}

std::string TextToComment(std::u16string_view text, const CodePage& codePage)
{
    return codePage.Encode(text);
}

}  // namespace notaline
