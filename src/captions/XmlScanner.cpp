// SPDX-License-Identifier: MIT
#include "captions/XmlScanner.h"

#include "captions/CaptionError.h"
#include "platform/Utf8.h"

#include <cstring>

namespace notaline {
namespace {

// Splits XML into start, end and text tokens on demand. Next looks at the characters at at_ and
// hands over to StartTag, EndTag or Characters, which fill the one shared token_ and move at_ past
// what they read; Placed then records the bytes covered. open_ holds the names of elements not yet
// closed, and serves both to match end tags and to tell content from what lies outside the root.
// Malformed input ends the scan with an exception from Damaged.
constexpr std::string_view CdataStart = "<![CDATA[";

[[noreturn]] void Damaged()
{
    throw CaptionError(CaptionFault::DamagedXmp);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameCharacter(char c)
{
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters; they are all taken as part of a
    // name, without a check against XML's own name ranges.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
           || c == ':' || c == '-' || c == '.';
}

// The character a numeric reference names, as UTF-8; none for a code point
// XML does not allow.
std::string CharacterOf(std::string_view digits, int base)
{
    // Eight digits at most keep the sum within 32 bits, since FFFFFFFF just fits. A reference
    // padded with zeros beyond that is refused too.
    if (digits.empty() || digits.size() > 8)
        Damaged();
    char32_t code = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            Damaged();
        code = code * base + digit;
    }
    // Leaves out NUL, most control characters and the surrogates, so &#xD800; is refused before it
    // can reach the UTF-16 step below.
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
                         || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    if (!allowed)
        Damaged();
    std::u16string units;
    AppendUtf16(units, code);
    return EncodeUtf8(units);
}

std::string ReferenceText(std::string_view name)
{
    if (name == "amp")
        return "&";
    if (name == "lt")
        return "<";
    if (name == "gt")
        return ">";
    if (name == "quot")
        return "\"";
    if (name == "apos")
        return "'";
    // Has to be tested before the plain "#", which would match as well and then fail on the "x".
    // Both #x41 and #65 give "A".
    if (name.starts_with("#x"))
        return CharacterOf(name.substr(2), 16);
    if (name.starts_with("#"))
        return CharacterOf(name.substr(1), 10);
    Damaged();
}

}  // namespace

const XmlToken& XmlScanner::Next()
{
    // Comes before the end-of-input test, because a packet that is just <a/> still owes its end
    // token when at_ has reached the end. As at_ does not move here, the token's range is empty.
    if (closeEmpty_) {
        closeEmpty_ = false;
        const std::string_view name = open_.back();
        open_.pop_back();
        return Placed(Token(XmlToken::Kind::End, name), at_);
    }
    while (at_ < xml_.size()) {
        const std::size_t begin = at_;
        if (xml_[at_] != '<') {
            if (!open_.empty())
                return Placed(Characters(), begin);
            // Outside the root, only blanks and the NULs some writers pad
            // with: the packet's padding, often most of it.
            const char* next = xml_.data() + at_;
            const char* const end = xml_.data() + xml_.size();
            constexpr std::string_view Spaces = "        ";  // padding is mostly spaces: eight at a time
            while (end - next >= 8 && std::memcmp(next, Spaces.data(), 8) == 0)
                next += 8;
            while (next != end && (IsBlank(*next) || *next == '\0'))
                ++next;
            at_ = static_cast<std::size_t>(next - xml_.data());
            if (at_ < xml_.size() && xml_[at_] != '<')
                Damaged();
        } else if (xml_.substr(at_).starts_with("<?")) {
            // No token is returned and the loop goes on, so an instruction or comment in the
            // middle of text splits it into two text tokens.
            SkipPast("?>");
        } else if (xml_.substr(at_).starts_with("<!--")) {
            SkipPast("-->");
        } else if (xml_.substr(at_).starts_with(CdataStart)) {
            if (open_.empty())
                Damaged();
            // CDATA sections and comments begin with "<!" too, so both are tested before the
            // branch that refuses declarations.
            return Placed(Characters(), begin);
        } else if (xml_.substr(at_).starts_with("<!")) {
            Damaged();  // a DOCTYPE or other declaration
        } else if (xml_.substr(at_).starts_with("</")) {
            return Placed(EndTag(), begin);
        } else {
            return Placed(StartTag(), begin);
        }
    }
    // Input that ends with an element open, or that held no root at all, such as an empty packet,
    // is damaged.
    if (!open_.empty() || !rootSeen_)
        Damaged();
    return Token(XmlToken::Kind::Finished);
}

const XmlToken& XmlScanner::Placed(const XmlToken& token, std::size_t begin)
{
    // at_ counts from behind the byte order mark, while callers cut the packet as they gave it.
    // After a three-byte mark, a leading <a> lies at 3 to 6.
    token_.Begin = markSize_ + begin;
    token_.End = markSize_ + at_;
    return token;
}

const XmlToken& XmlScanner::Token(XmlToken::Kind what, std::string_view name)
{
    token_.What = what;
    token_.Name = name;
    token_.Attributes.clear();
    token_.Text.clear();
    return token_;
}

const XmlToken& XmlScanner::StartTag()
{
    if (open_.empty() && rootSeen_)
        Damaged();  // a second root
    ++at_;
    XmlToken& token = token_;
    Token(XmlToken::Kind::Start, Name());
    for (;;) {
        const std::size_t before = at_;
        SkipBlanks();
        if (at_ >= xml_.size())
            Damaged();
        if (xml_.substr(at_).starts_with("/>")) {
            at_ += 2;
            closeEmpty_ = true;
            break;
        }
        if (xml_[at_] == '>') {
            ++at_;
            break;
        }
        // Tested only after both tag endings, which need no blank before them. If SkipBlanks did
        // not move, two attributes touch, as in a="1"b="2".
        if (at_ == before)
            Damaged();  // attributes are set apart by blanks
        XmlAttribute attribute;
        attribute.Name = Name();
        SkipBlanks();
        if (at_ >= xml_.size() || xml_[at_] != '=')
            Damaged();
        ++at_;
        SkipBlanks();
        if (at_ >= xml_.size() || (xml_[at_] != '"' && xml_[at_] != '\''))
            Damaged();
        // Looks for the same quote that opened the value, so the other kind may stand inside it.
        const std::size_t end = xml_.find(xml_[at_], at_ + 1);
        if (end == std::string_view::npos)
            Damaged();
        const std::string_view raw = xml_.substr(at_ + 1, end - at_ - 1);
        // Checked on the raw text, before decoding, so that &lt; is still accepted.
        if (raw.find('<') != std::string_view::npos)
            Damaged();
        // Blanks in a value stand as they are, as exiftool reads them.
        AppendDecoded(raw, attribute.Value);
        token.Attributes.push_back(std::move(attribute));
        at_ = end + 1;
    }
    // An empty-element tag is pushed as well; Next takes the name for its end token from here.
    open_.push_back(token.Name);
    rootSeen_ = true;
    return token;
}

const XmlToken& XmlScanner::EndTag()
{
    at_ += 2;
    const XmlToken& token = Token(XmlToken::Kind::End, Name());
    SkipBlanks();
    // Only the innermost open element may be closed, so <a><b></a> fails at </a>. The empty test
    // must precede back().
    if (at_ >= xml_.size() || xml_[at_] != '>' || open_.empty() || open_.back() != token.Name)
        Damaged();
    ++at_;
    open_.pop_back();
    return token;
}

// The text up to the next tag, or a CDATA section's.
const XmlToken& XmlScanner::Characters()
{
    XmlToken& token = token_;
    Token(XmlToken::Kind::Text);
    if (xml_.substr(at_).starts_with(CdataStart)) {
        const std::size_t begin = at_ + CdataStart.size();
        const std::size_t end = xml_.find("]]>", begin);
        if (end == std::string_view::npos)
            Damaged();
        token.Text = xml_.substr(begin, end - begin);
        at_ = end + 3;
        return token;
    }
    const std::size_t end = xml_.find('<', at_);
    if (end == std::string_view::npos)
        Damaged();
    AppendDecoded(xml_.substr(at_, end - at_), token.Text);
    at_ = end;
    return token;
}

void XmlScanner::SkipPast(std::string_view end)
{
    // Starting behind the two opening characters keeps the "?" of "<?" from also counting as the
    // start of "?>".
    const std::size_t found = xml_.find(end, at_ + 2);
    if (found == std::string_view::npos)
        Damaged();
    at_ = found + end.size();
}

void XmlScanner::SkipBlanks()
{
    while (at_ < xml_.size() && IsBlank(xml_[at_]))
        ++at_;
}

std::string_view XmlScanner::Name()
{
    const std::size_t begin = at_;
    while (at_ < xml_.size() && IsNameCharacter(xml_[at_]))
        ++at_;
    // An empty name is refused, which catches "< a>" and "</>".
    if (at_ == begin)
        Damaged();
    return xml_.substr(begin, at_ - begin);
}

void XmlScanner::AppendDecoded(std::string_view text, std::string& out) const
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t ampersand = text.find('&', at);
        // With no ampersand left, the count is npos less `at`, which substr cuts to the rest of
        // the text. "a &amp; b" is appended as "a ", "&" and " b".
        out += text.substr(at, ampersand - at);
        if (ampersand == std::string_view::npos)
            break;
        const std::size_t semicolon = text.find(';', ampersand);
        if (semicolon == std::string_view::npos)
            Damaged();
        out += ReferenceText(text.substr(ampersand + 1, semicolon - ampersand - 1));
        at = semicolon + 1;
    }
}

}  // namespace notaline
