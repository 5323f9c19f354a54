// SPDX-License-Identifier: MIT
// The settings file on arbitrary contents. Reading never fails and holds
// every value to its range; writing the five values into whatever the file
// held reads them back as written. The integer rule on the same bytes either
// reads nothing or a number that reads the same again in decimal and as a
// "$" hexadecimal pattern; plain short runs of digits always read as themselves.
#include "ScratchFolder.h"

#include "core/IniFile.h"
#include "core/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace notaline;
using fuzz::Fail;

void CheckIntegerRule(std::string_view text)
{
    const std::optional<std::int32_t> value = ParseProfileInteger(text);
    if (!text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos) {
        if (value != std::stoi(std::string(text)))
            Fail("a short run of decimal digits did not read as its number");
    }
    if (!value)
        return;
    if (ParseProfileInteger(std::to_string(*value)) != value)
        Fail("a number does not read back from its decimal form");
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<std::uint32_t>(*value));
    if (ParseProfileInteger(hex) != value)
        Fail("a number does not read back from its hexadecimal pattern");
}

bool operator==(const Settings& a, const Settings& b)
{
    return a.Split == b.Split && a.Backup == b.Backup && a.Date == b.Date && a.Show == b.Show
           && a.ReadOnly == b.ReadOnly;
}

// Values to write, drawn from the first input byte; Split stays in its range.
Settings SettingsToWrite(std::string_view text)
{
    const unsigned seed = text.empty() ? 0 : static_cast<std::uint8_t>(text[0]);
    Settings settings;
    settings.Split = 40 + static_cast<int>(seed * 268 / 255);
    settings.Backup = seed & 1;
    settings.Date = seed & 2;
    settings.Show = seed & 4;
    settings.ReadOnly = seed & 8;
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::ScratchFile("notaline.ini");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckIntegerRule(text);

    fuzz::WriteFileOrDie(path, text);
    const Settings read = ReadSettings(path);
    if (read.Split < 40 || read.Split > 308)
        Fail("Split was read outside 40..308");

    const Settings written = SettingsToWrite(text);
    WriteSettings(path, written);
    if (!(ReadSettings(path) == written))
        Fail("the settings written do not read back");
    return 0;
}
