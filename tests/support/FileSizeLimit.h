// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>
#include <stdexcept>

#include <sys/resource.h>

namespace notaline::test {

// While in scope, this process cannot grow any file beyond `bytes`: such a
// write fails with EFBIG (SIGXFSZ is ignored), the way a full disk fails it.
// Unlike permission bits, this also holds for root, as CI runs.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &old_) != 0)
            throw std::runtime_error("cannot read the file size limit");
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old_.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            throw std::runtime_error("cannot set the file size limit");
    }

    ~FileSizeLimit()
    {
        // Raising the soft limit back up to the hard one cannot be refused.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace notaline::test
