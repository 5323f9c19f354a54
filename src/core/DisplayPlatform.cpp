// SPDX-License-Identifier: MIT
#include "core/DisplayPlatform.h"

namespace notaline {
namespace {

constexpr const char* DisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

bool IsSet(const EnvironmentReader& environment, const char* name)
{
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayIsNamed(const EnvironmentReader& environment)
{
    for (const char* name : DisplayVariables) {
        if (IsSet(environment, name))
            return true;
    }
    return false;
}

std::optional<std::string> PlatformToChoose(const EnvironmentReader& environment)
{
    if (IsSet(environment, "QT_QPA_PLATFORM"))
        return std::nullopt;
    if (IsSet(environment, "WAYLAND_DISPLAY") && IsSet(environment, "DISPLAY"))
        return "xcb;wayland";
    return std::nullopt;
}

std::string NamedDisplays(const EnvironmentReader& environment)
{
    std::string named;
    for (const char* name : DisplayVariables) {
        if (!IsSet(environment, name))
            continue;
        if (!named.empty())
            named += ", ";
        named += std::string(name) + "=" + environment(name);
    }
    return named;
}

}  // namespace notaline
