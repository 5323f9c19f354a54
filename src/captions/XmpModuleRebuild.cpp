// SPDX-License-Identifier: MIT
#include "captions/XmpModuleRebuild.h"

#include "captions/DescriptionModule.h"
#include "platform/Error.h"
#include "platform/ExecutablePath.h"
#include "platform/SharedModule.h"

#include <filesystem>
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

}  // namespace

std::optional<std::string> XmpRebuiltByModule(const std::optional<std::string>& packet, std::string_view text)
{
    DescriptionOutcome outcome = LoadedEntries().XmpWithDescription(packet, text);
    if (outcome.Fault)
        throw CaptionError(*outcome.Fault);
    if (!outcome.Failure.empty())
        throw Error(outcome.Failure);
    return std::move(outcome.Packet);
}

}  // namespace notaline
