/*
 * Starts the command-line program with fork and execve, its standard error going into a pipe that
 * the parent keeps. Wait reads that pipe to its end and only then reaps the child, so the
 * collected text is to be read after it returns. The destructor kills and reaps a child that was
 * not waited for.
 */
#include "CliChild.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace notaline::test {

CliChild::CliChild(const std::vector<std::string>& arguments, std::optional<rlim_t> fileSizeLimit)
{
    // Everything the child needs is prepared here: between fork and exec it
    // may only make system calls.
    std::vector<std::string> strings{NOTALINE_CLI};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // By reference, since the pointers must lead into the vector's own strings, which stay
    // unchanged until execve.
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    char localeC[] = "LC_ALL=C";
    char* environment[] = {localeC, nullptr};

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(pipeEnds[1], STDERR_FILENO) < 0)
            ::_exit(127);
        if (fileSizeLimit) {
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            // SIGXFSZ as the shell leaves it: the program must ignore it itself.
            if (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(127);
        }
        ::execve(argv[0], argv.data(), environment);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now; left open, it would keep the read in Wait from ever
    // reaching end of file.
    errPipe_ = pipeEnds[0];
}

CliChild::~CliChild()
{
    if (pid_ > 0) {
        Kill();
        Wait();
    }
}

void CliChild::Kill()
{
    ::kill(pid_, SIGKILL);
}

int CliChild::Wait()
{
    // Reading comes before waitpid because a child blocked on a full pipe would never exit.
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(errPipe_, buffer, sizeof buffer)) > 0)
        err_.append(buffer, static_cast<std::size_t>(count));
    ::close(errPipe_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Tells the destructor that nothing is left to kill or reap.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    std::string bytes;
    char buffer[1 << 16];
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(count));
    ::close(fd);
    // The loop ends with 0 at the end of the file and -1 on failure, so partial bytes are not
    // returned.
    if (count < 0)
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

}  // namespace notaline::test
