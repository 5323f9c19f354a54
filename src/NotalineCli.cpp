#include "cli/CommandLine.h"

#include <clocale>

int main(int argc, char** argv)
{
    // Messages of the system (strerror) follow the user's language.
    std::setlocale(LC_ALL, "");
    return notaline::cli::RunCommandLine(argc, argv);
}
