// SPDX-License-Identifier: MIT
#include "platform/XdgFolders.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace notaline {
namespace {

using test::ScopedEnvironment;

// Each folder follows its variable only when that holds an absolute path;
// unset, empty or relative, the default below the home folder holds.
TEST(XdgFolders, FollowTheVariableOnlyWhenItIsAnAbsolutePath)
{
    // A fixed home makes the expected defaults independent of the account that runs the test.
    ScopedEnvironment home{"HOME", "/home/someone"};
    const struct {
        std::optional<std::string> value;
        std::string config;
        std::string data;
    } cases[] = {
        {"/custom/place", "/custom/place", "/custom/place"},
        {std::nullopt, "/home/someone/.config", "/home/someone/.local/share"},
        {"", "/home/someone/.config", "/home/someone/.local/share"},
        {"relative/place", "/home/someone/.config", "/home/someone/.local/share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        // Both variables get the same value, so one row checks both folders: with
        // "relative/place", the first falls back to /home/someone/.config and the second to
        // /home/someone/.local/share.
        ScopedEnvironment config{"XDG_CONFIG_HOME", c.value};
        ScopedEnvironment data{"XDG_DATA_HOME", c.value};
        EXPECT_EQ(XdgConfigHome(), c.config);
        EXPECT_EQ(XdgDataHome(), c.data);
    }
}

TEST(XdgFolders, WithoutHomeTheUsersEntryInThePasswordDatabaseIsTheHome)
{
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Copied at once: getpwuid returns static storage, which a later lookup may overwrite.
    const std::filesystem::path home = user->pw_dir;
    // An absolute path left in either variable would win over the home folder, and the password
    // entry would go untested.
    ScopedEnvironment config{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnvironment data{"XDG_DATA_HOME", std::nullopt};
    // An empty HOME must count the same as an unset one.
    for (const std::optional<std::string>& unsetHome : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ScopedEnvironment noHome{"HOME", unsetHome};
        EXPECT_EQ(XdgConfigHome(), home / ".config");
        EXPECT_EQ(XdgDataHome(), home / ".local/share");
    }
}

}  // namespace
}  // namespace notaline
