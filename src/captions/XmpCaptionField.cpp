// SPDX-License-Identifier: MIT
#include "captions/XmpCaptionField.h"

#include "captions/XmlScanner.h"
#include "captions/XmpEncoding.h"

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
constexpr ExpandedName Alternatives{RdfNamespace, "Alt"};
constexpr ExpandedName Rdf{RdfNamespace, "RDF"};
constexpr ExpandedName RdfDescription{RdfNamespace, "Description"};
constexpr ExpandedName About{RdfNamespace, "about"};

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

std::string_view PrefixOf(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

bool IsBlankText(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// One walk of the packet that both reads the description and finds where
// it lies. What it reads follows exiftool whatever the form; whether the
// form is one an edit in place can change is judged beside it.
class DescriptionWalk {
public:
    XmpDescriptionPlace Walk(std::string_view packet)
    {
        XmlScanner scanner(packet);
        for (const XmlToken* token = &scanner.Next(); token->What != XmlToken::Kind::Finished;
             token = &scanner.Next()) {
            if (token->What == XmlToken::Kind::Start)
                Start(*token);
            else if (token->What == XmlToken::Kind::Text)
                Text(*token);
            else
                End(*token);
        }
        if (place_.Closing == 0 || place_.RdfPrefix.empty() || properties_ > 1)
            place_.InPlace = false;
        return std::move(place_);
    }

private:
    void Start(const XmlToken& token)
    {
        ++depth_;
        namespaces_.Enter(depth_, token.Attributes);
        languages_.push_back(LanguageOf(token, languages_));
        const ExpandedName name = namespaces_.Expanded(token.Name, true);
        if (!rdfSeen_ && name == Rdf) {
            rdfSeen_ = true;
            rdfDepth_ = depth_;
            place_.RdfPrefix = PrefixOf(token.Name);
        } else if (rdfDepth_ != 0 && depth_ == rdfDepth_ + 1 && name == RdfDescription) {
            resourceOpen_ = true;
            if (!aboutSeen_)
                place_.About = AboutOf(token);
            aboutSeen_ = true;
        }
        if (descriptionDepth_ == 0 && name == Description) {
            descriptionDepth_ = depth_;
            descriptionHasElements_ = false;
            text_.clear();
            ++properties_;
            place_.Property = XmlRange{token.Begin, token.End, token.Name};
            alternativesSeen_ = false;
            if (!resourceOpen_ || depth_ != rdfDepth_ + 2)
                place_.InPlace = false;  // not a property of the packet's own resource
        } else if (descriptionDepth_ != 0) {
            descriptionHasElements_ = true;
            JudgeInner(token, name);
            if (itemDepth_ == 0 && name == ListItem) {
                itemDepth_ = depth_;
                itemBegin_ = token.Begin;
                itemName_ = token.Name;
                text_.clear();
            }
        } else {
            for (const XmlAttribute& attribute : token.Attributes) {
                if (namespaces_.Expanded(attribute.Name, false) == Description) {
                    place_.Text = attribute.Value;
                    place_.InPlace = false;
                }
            }
        }
    }

    // Its rdf:about, or the bare "about" of the older writers.
    std::string AboutOf(const XmlToken& token) const
    {
        for (const XmlAttribute& attribute : token.Attributes) {
            if (attribute.Name == "about" || namespaces_.Expanded(attribute.Name, false) == About)
                return attribute.Value;
        }
        return {};
    }

    // Only language alternatives of plain items are changed in place.
    void JudgeInner(const XmlToken& token, const ExpandedName& name)
    {
        const int level = depth_ - descriptionDepth_;
        if (level == 1 && name == Alternatives && !alternativesSeen_) {
            alternativesSeen_ = true;
            place_.ItemsOpen = token.End;
            place_.AlternativesPrefix = PrefixOf(token.Name);
        } else if (level != 2 || name != ListItem) {
            place_.InPlace = false;
        }
    }

    void Text(const XmlToken& token)
    {
        if (depth_ == itemDepth_ || (itemDepth_ == 0 && depth_ == descriptionDepth_))
            text_ += token.Text;
        if (descriptionDepth_ != 0 && depth_ != itemDepth_ && !IsBlankText(token.Text))
            place_.InPlace = false;
    }

    void End(const XmlToken& token)
    {
        const bool empty = token.Begin == token.End;  // an empty-element tag's end
        if (depth_ == itemDepth_) {
            const bool isDefault = IsDefaultLanguage(languages_.back());
            if (isDefault)
                place_.Text = text_;
            if (isDefault && place_.DefaultItem)
                place_.InPlace = false;  // which of two would an edit change?
            if (isDefault)
                place_.DefaultItem = XmlRange{itemBegin_, token.End, itemName_};
            ++place_.Items;
            itemDepth_ = 0;
        } else if (depth_ == descriptionDepth_) {
            if (!descriptionHasElements_)
                place_.Text = text_;
            if (!alternativesSeen_)
                place_.InPlace = false;
            place_.Property->End = token.End;
            descriptionDepth_ = 0;
        } else if (descriptionDepth_ != 0 && depth_ == descriptionDepth_ + 1 && empty) {
            place_.InPlace = false;  // an empty-element rdf:Alt takes no item
        } else if (depth_ == rdfDepth_) {
            place_.Closing = empty ? 0 : token.Begin;
            rdfDepth_ = 0;
        } else if (rdfDepth_ != 0 && depth_ == rdfDepth_ + 1) {
            resourceOpen_ = false;
        }
        namespaces_.Leave(depth_);
        languages_.pop_back();
        --depth_;
    }

    XmpDescriptionPlace place_;
    Namespaces namespaces_;
    std::vector<std::string> languages_;  // of each element open
    int depth_ = 0;
    bool rdfSeen_ = false;       // only the first rdf:RDF is the packet's
    int rdfDepth_ = 0;           // of the rdf:RDF open, 0 for none
    int descriptionDepth_ = 0;   // of the dc:description open, 0 for none
    int itemDepth_ = 0;          // of its rdf:li open, 0 for none
    int properties_ = 0;         // dc:description elements seen
    bool resourceOpen_ = false;  // an rdf:Description right under rdf:RDF
    bool aboutSeen_ = false;
    bool descriptionHasElements_ = false;
    bool alternativesSeen_ = false;
    std::size_t itemBegin_ = 0;
    std::string_view itemName_;
    std::string text_;  // of the description or its item
};

}  // namespace

XmpDescriptionPlace LocateXmpDescription(std::string_view packet)
{
    return DescriptionWalk().Walk(packet);
}

std::optional<std::string> ReadXmpDescription(std::string_view packet)
{
    if (const std::optional<std::string> utf8 = WidePacketAsUtf8(packet))
        return LocateXmpDescription(*utf8).Text;
    return LocateXmpDescription(packet).Text;
}

}  // namespace notaline
