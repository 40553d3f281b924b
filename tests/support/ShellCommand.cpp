/*
 * Runs shell commands through popen and hands back their exit status and output as text.
 */
#include "support/ShellCommand.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace velquin::testing {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

int shell(const std::string& command, std::string* output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    // Read to the end before pclose, even when the caller wants no output, so that the command
    // never stalls on a full pipe.
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
    int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace velquin::testing
