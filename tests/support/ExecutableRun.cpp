/*
 * Runs the built program once in a forked child and returns its exit status and both outputs. The
 * outputs go to files in a temporary folder, not through pipes, so the parent can simply block in
 * waitpid however much the program writes. The files are read back before the function returns,
 * because the folder disappears with its local object.
 */
#include "ExecutableRun.h"

#include <fcntl.h>
#include <grp.h>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestPlatform.h"

namespace velquin::testing {

// A file that cannot be opened gives an empty text, the same as an empty file.
std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

ExecutableRun runExecutable(const std::vector<std::string>& arguments, const ExecutableEnvironment& environment) {
    TemporaryFolder folder;
    auto runtimeDir = environment.runtimeDir.empty() ? folder.path() : environment.runtimeDir;
    auto outFile = folder.path() / "stdout.txt";
    auto errFile = folder.path() / "stderr.txt";

    // Another user may not enter a checkout in a private folder (a clone
    // under /root, a folder made by mktemp -d): that user runs a copy.
    std::string program = VELQUIN_EXECUTABLE;
    if (environment.user) {
        program = (folder.path() / "zarn4olv").string();
        std::error_code error;
        std::filesystem::copy_file(VELQUIN_EXECUTABLE, program, error);
        if (error) return {-1, "", "cannot copy the executable for another user: " + error.message()};
        // The other user needs to enter the folder to start the copy in it.
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0755), error);
    }
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // If fork fails, child is -1, the wait is skipped and exitStatus keeps its initial -1.
    pid_t child = fork();
    if (child == 0) {
        // Opened before the change of user, so the program writes through descriptors to files
        // that it could not open itself.
        dup2(open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        // The order decides: removed may take out even XDG_RUNTIME_DIR, and variables, set last,
        // win over both steps before them.
        for (const auto& name : environment.removed) unsetenv(name.c_str());
        for (const auto& [name, value] : environment.variables) setenv(name.c_str(), value.c_str(), 1);
        // The groups go first, since after setuid the process no longer has the right to change
        // them. A failure ends the child with 126, a failed exec with 127.
        if (environment.user && (setgroups(0, nullptr) != 0 || setgid(environment.user->second) != 0 ||
                                 setuid(environment.user->first) != 0))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ExecutableRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child)
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readWholeFile(outFile);
    run.err = readWholeFile(errFile);
    return run;
}

}  // namespace velquin::testing
