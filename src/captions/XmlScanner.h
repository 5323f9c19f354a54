// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace notaline {

struct XmlAttribute {
    std::string_view Name;  // as written, its prefix included
    std::string Value;      // references decoded
};

struct XmlToken {
    enum class Kind { Start, End, Text, Finished };
    Kind What = Kind::Finished;
    std::string_view Name;                 // of a start or end tag
    std::vector<XmlAttribute> Attributes;  // of a start tag
    std::string Text;                      // references decoded, CDATA as it stands
    // Where the token's bytes lie in the packet: [Begin, End). The end token
    // of an empty-element tag is empty, just past the tag.
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// Reads an XMP packet's XML a token at a time, for the few properties a
// caption read needs, checking as it goes that the packet is well-formed:
// tags nest and match, attributes are quoted, every reference is one XML
// knows, and nothing but blanks, comments and processing instructions lie
// outside the one root element. Anything else is a CaptionError (DamagedXmp).
// No DOCTYPE is taken, as XMP allows none, so no entity of the packet's own
// is ever expanded. An empty-element tag gives a start and an end token.
class XmlScanner {
public:
    // A byte order mark that begins the packet is passed over.
    explicit XmlScanner(std::string_view xml)
        : markSize_(xml.starts_with("\xEF\xBB\xBF") ? 3 : 0), xml_(xml.substr(markSize_))
    {
    }

    // The next token; it stays valid until the next call, which reuses it so
    // that a packet's walk costs few allocations.
    const XmlToken& Next();

private:
    const XmlToken& Placed(const XmlToken& token, std::size_t begin);
    const XmlToken& Token(XmlToken::Kind what, std::string_view name = {});
    const XmlToken& StartTag();
    const XmlToken& EndTag();
    const XmlToken& Characters();
    void SkipPast(std::string_view end);
    void SkipBlanks();
    std::string_view Name();
    void AppendDecoded(std::string_view text, std::string& out) const;

    std::size_t markSize_;  // of the byte order mark passed over
    std::string_view xml_;
    std::size_t at_ = 0;
    std::vector<std::string_view> open_;  // the names of the elements open
    bool rootSeen_ = false;
    bool closeEmpty_ = false;  // the last start tag was an empty-element tag
    XmlToken token_;
};

}  // namespace notaline
