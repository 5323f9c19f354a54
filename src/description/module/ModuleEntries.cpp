// SPDX-License-Identifier: MIT
// The description module's one export: the table the program calls it
// through (captions/DescriptionModule.h).
#include "captions/DescriptionModule.h"
#include "description/XmpDescription.h"

#include <exception>

namespace notaline {
namespace {

DescriptionOutcome RebuildOrSayWhy(const std::optional<std::string>& packet, std::string_view text) noexcept
{
    DescriptionOutcome outcome;
    try {
        outcome.Packet = XmpRebuiltWithDescription(packet, text);
    } catch (const CaptionError& error) {
        outcome.Fault = error.Fault();
    } catch (const std::exception& error) {
        outcome.Failure = error.what();
    } catch (...) {
        outcome.Failure = "the description could not be built";
    }
    return outcome;
}

}  // namespace
}  // namespace notaline

extern "C" __attribute__((visibility("default"))) const notaline::DescriptionEntries notaline_description_entries{
    notaline::DescriptionModuleVersion, notaline::RebuildOrSayWhy};
