#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace notaline::test {

// A notaline-cli process started by a test, in the C locale so that the
// system's messages are predictable, its standard output discarded.
class CliChild {
public:
    // With `fileSizeLimit`, the child cannot grow a file beyond that many
    // bytes (RLIMIT_FSIZE, with SIGXFSZ at its default, which ends the
    // process unless it ignores the signal), the way a full disk stops it.
    explicit CliChild(const std::vector<std::string>& arguments, std::optional<rlim_t> fileSizeLimit = {});
    ~CliChild();
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;

    void Kill();
    // Waits for the end and collects what the child wrote to standard error.
    // The exit status, or -1 when a signal ended it.
    int Wait();
    const std::string& Err() const { return err_; }

private:
    pid_t pid_ = -1;
    int errPipe_ = -1;
    std::string err_;
};

// The whole file, read in large blocks: the tests here read photos of
// megabytes hundreds of times, also under the sanitizers. Fails the test
// program loudly when the file cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace notaline::test
