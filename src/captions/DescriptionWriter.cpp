// SPDX-License-Identifier: MIT
#include "captions/DescriptionWriter.h"

#include "captions/DescriptionModule.h"
#include "captions/ExifDescriptionEdit.h"
#include "captions/IptcDescriptionEdit.h"
#include "captions/XmpDescriptionEdit.h"
#include "captions/XmpEncoding.h"
#include "platform/Error.h"
#include "platform/ExecutablePath.h"
#include "platform/SharedModule.h"

#include <filesystem>
#include <string>
#include <vector>

namespace notaline {
namespace {

// Where the module may lie: in the program's own folder of modules, found
// from where the program lies, as it is installed; then wherever the
// program's run path leads, as for the test programs of the build tree.
std::vector<std::string> ModuleCandidates()
{
    std::vector<std::string> candidates;
    try {
        const std::filesystem::path folder =
            std::filesystem::path(ExecutablePath()).parent_path() / NOTALINE_MODULES_FROM_PROGRAMS;
        candidates.push_back((folder / DescriptionModuleName).lexically_normal().string());
    } catch (const Error&) {
        // Without /proc the program cannot tell where it lies: the run path is left.
    }
    candidates.emplace_back(DescriptionModuleName);
    return candidates;
}

const DescriptionEntries& LoadedEntries()
{
    static const DescriptionEntries& entries = []() -> const DescriptionEntries& {
        const auto* loaded =
            static_cast<const DescriptionEntries*>(ModuleSymbol(ModuleCandidates(), DescriptionEntriesSymbol));
        if (loaded->Version != DescriptionModuleVersion)
            throw Error(ErrorKind::ModuleNotLoaded, DescriptionModuleName, 0,
                        "it is of another version of the program");
        return *loaded;
    }();
    return entries;
}

// The packet rebuilt by the module.
std::optional<std::string> XmpRebuilt(const std::optional<std::string>& payload, std::string_view text)
{
    DescriptionOutcome outcome = LoadedEntries().XmpWithDescription(payload, text);
    if (outcome.Fault)
        throw CaptionError(*outcome.Fault);
    if (!outcome.Failure.empty())
        throw Error(outcome.Failure);
    return std::move(outcome.Payload);
}

std::optional<std::string> XmpWithDescription(const std::optional<std::string>& payload, std::string_view text)
{
    if (!XmpTextWritable(text))
        return XmpRebuilt(payload, text);
    if (!payload)
        return text.empty() ? payload : std::optional(std::string(XmpIdentifier) + NewXmpPacket(text));
    // A packet in UTF-16 or UTF-32 is edited, and written back, as UTF-8,
    // which every reader takes: the same XML, nothing lost.
    const std::string_view stored = std::string_view(*payload).substr(XmpIdentifier.size());
    const std::optional<std::string> utf8 = WidePacketAsUtf8(stored);
    const std::string_view packet = utf8 ? std::string_view(*utf8) : stored;
    const XmpDescriptionPlace place = LocateXmpDescription(packet);
    if (!place.InPlace)
        return XmpRebuilt(payload, text);
    if (text.empty() ? !place.Text : place.Text == text)
        return payload;
    std::string edited = std::string(XmpIdentifier) + XmpEditedInPlace(packet, place, text);
    RequireSegmentFits(edited);
    return edited;
}

// The text up to a NUL byte, which no description field can hold.
std::string_view WithoutNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

}  // namespace

CaptionSegments SegmentsWithDescription(const CaptionSegments& segments, std::string_view text)
{
    text = WithoutNul(text);
    return {ExifWithDescription(segments.Exif, text), XmpWithDescription(segments.Xmp, text),
            PhotoshopWithDescription(segments.Photoshop, text)};
}

}  // namespace notaline
