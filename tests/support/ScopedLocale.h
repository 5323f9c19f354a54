// SPDX-License-Identifier: MIT
#pragma once

#include <clocale>
#include <string>

namespace notaline::test {

// Sets the character-set part of the locale (LC_CTYPE) for one test and puts
// the previous one back afterwards. The programs set the locale at start; a
// test has to do it itself, since the test main does not. A test that needs
// a locale the system lacks skips, saying so:
//     if (!locale.active())
//         GTEST_SKIP() << locale.missing();
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name)
        : name_(name), saved_(std::setlocale(LC_CTYPE, nullptr)), active_(std::setlocale(LC_CTYPE, name) != nullptr)
    {
    }
    ~ScopedLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False when the system has no such locale; the old one is still in force.
    bool active() const { return active_; }
    // Why a test that needs the locale cannot run here.
    std::string missing() const { return MissingLocale(name_); }

    static std::string MissingLocale(const std::string& name)
    {
        return "locale " + name + " is not installed (scripts/install-deps.sh makes it)";
    }

private:
    std::string name_;
    std::string saved_;
    bool active_;
};

}  // namespace notaline::test
