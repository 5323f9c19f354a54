// SPDX-License-Identifier: MIT
#include "captions/DescriptionWriter.h"

#include "captions/DescriptionModule.h"
#include "platform/Error.h"
#include "platform/SharedModule.h"

namespace notaline {
namespace {

const DescriptionEntries& LoadedEntries()
{
    static const DescriptionEntries& entries = []() -> const DescriptionEntries& {
        const auto* loaded =
            static_cast<const DescriptionEntries*>(ModuleSymbol(DescriptionModuleName, DescriptionEntriesSymbol));
        if (loaded->Version != DescriptionModuleVersion)
            throw Error(ErrorKind::ModuleNotLoaded, DescriptionModuleName, 0,
                        "it is of another version of the program");
        return *loaded;
    }();
    return entries;
}

}  // namespace

CaptionSegments SegmentsWithDescription(const CaptionSegments& segments, std::string_view text)
{
    DescriptionOutcome outcome = LoadedEntries().WithDescription(segments, text);
    if (outcome.Fault)
        throw CaptionError(*outcome.Fault);
    if (!outcome.Failure.empty())
        throw Error(outcome.Failure);
    return std::move(outcome.Segments);
}

}  // namespace notaline
