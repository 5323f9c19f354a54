// SPDX-License-Identifier: MIT
#include "captions/XmpCaptionField.h"

#include "captions/XmlScanner.h"

#include <algorithm>
#include <vector>

namespace notaline {
namespace {

constexpr std::string_view DcNamespace = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view RdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view DefaultLanguage = "x-default";

struct ExpandedName {
    std::string_view Namespace;
    std::string_view Local;
    bool operator==(const ExpandedName&) const = default;
};
constexpr ExpandedName Description{DcNamespace, "description"};
constexpr ExpandedName ListItem{RdfNamespace, "li"};

// The namespace prefixes in scope, with the depth of the element that
// declared each; the innermost last.
class Namespaces {
public:
    void Enter(int depth, const std::vector<XmlAttribute>& attributes)
    {
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.Name == "xmlns")
                bindings_.push_back({"", attribute.Value, depth});
            else if (attribute.Name.starts_with("xmlns:"))
                bindings_.push_back({attribute.Name.substr(6), attribute.Value, depth});
        }
    }

    void Leave(int depth)
    {
        while (!bindings_.empty() && bindings_.back().Depth >= depth)
            bindings_.pop_back();
    }

    // A name without a prefix is in the default namespace for an element,
    // in none for an attribute.
    ExpandedName Expanded(std::string_view name, bool element) const
    {
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos && !element)
            return {{}, name};
        const std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);
        const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
        const auto binding =
            std::find_if(bindings_.rbegin(), bindings_.rend(), [&](const Binding& b) { return b.Prefix == prefix; });
        return {binding == bindings_.rend() ? std::string_view() : std::string_view(binding->Uri), local};
    }

private:
    struct Binding {
        std::string_view Prefix;
        std::string Uri;
        int Depth = 0;
    };
    std::vector<Binding> bindings_;
};

bool IsDefaultLanguage(std::string_view language)
{
    return language.empty()
           || std::equal(language.begin(), language.end(), DefaultLanguage.begin(), DefaultLanguage.end(),
                         [](char a, char b) { return (a | 0x20) == b; });
}

// The xml:lang an element gives, else the one it inherits.
std::string LanguageOf(const XmlToken& start, const std::vector<std::string>& inherited)
{
    for (const XmlAttribute& attribute : start.Attributes) {
        if (attribute.Name == "xml:lang")
            return attribute.Value;
    }
    return inherited.empty() ? std::string() : inherited.back();
}

}  // namespace

std::optional<std::string> ReadXmpDescription(std::string_view packet)
{
    XmlScanner scanner(packet);
    Namespaces namespaces;
    std::vector<std::string> languages;  // of each element open
    std::optional<std::string> found;
    int depth = 0;
    int descriptionDepth = 0;  // of the dc:description open, 0 for none
    int itemDepth = 0;         // of its rdf:li open, 0 for none
    bool descriptionHasElements = false;
    std::string text;  // of the description or its item
    for (const XmlToken* token = &scanner.Next(); token->What != XmlToken::Kind::Finished; token = &scanner.Next()) {
        switch (token->What) {
        case XmlToken::Kind::Start: {
            ++depth;
            namespaces.Enter(depth, token->Attributes);
            languages.push_back(LanguageOf(*token, languages));
            const ExpandedName name = namespaces.Expanded(token->Name, true);
            if (descriptionDepth == 0 && name == Description) {
                descriptionDepth = depth;
                descriptionHasElements = false;
                text.clear();
            } else if (descriptionDepth != 0) {
                descriptionHasElements = true;
                if (itemDepth == 0 && name == ListItem) {
                    itemDepth = depth;
                    text.clear();
                }
            } else {
                for (const XmlAttribute& attribute : token->Attributes) {
                    if (namespaces.Expanded(attribute.Name, false) == Description)
                        found = attribute.Value;
                }
            }
            break;
        }
        case XmlToken::Kind::Text:
            if (depth == itemDepth || (itemDepth == 0 && depth == descriptionDepth))
                text += token->Text;
            break;
        case XmlToken::Kind::End:
            if (depth == itemDepth) {
                if (IsDefaultLanguage(languages.back()))
                    found = text;
                itemDepth = 0;
            } else if (depth == descriptionDepth) {
                if (!descriptionHasElements)
                    found = text;
                descriptionDepth = 0;
            }
            namespaces.Leave(depth);
            languages.pop_back();
            --depth;
            break;
        case XmlToken::Kind::Finished:
            break;
        }
    }
    return found;
}

}  // namespace notaline
