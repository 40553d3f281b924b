/*
 * Prepares a home and a runtime folder for the user that a compositor runs as, and builds the
 * command lines that start programs as that user. user_ is set only when the test runs as root and
 * "nobody" exists; without it, own does nothing and wrap leaves out the change of user. Callers
 * ask unavailable first, since the constructor itself does not report a missing user.
 */
#include "SessionUser.h"

#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace velquin::testing {

std::string SessionUser::unavailable() {
    if (getuid() == 0 && !getpwnam("nobody")) return "there is no user 'nobody' to run the compositor as";
    return {};
}

SessionUser::SessionUser() {
    if (getuid() == 0) {
        // getpwnam returns storage that later calls reuse, so the two ids are copied out at once.
        if (const passwd* nobody = getpwnam("nobody")) user_ = {nobody->pw_uid, nobody->pw_gid};
    }
    runtime_ = home() / "run";
    std::filesystem::create_directories(runtime_);
    // Replaces the mode with 0700, whatever the umask left, before the folder changes hands.
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    own(home());
    own(runtime_);
}

void SessionUser::own(const std::filesystem::path& path) const {
    // lchown changes a symbolic link itself, not its target. A failure is printed and the test
    // goes on.
    if (user_ && lchown(path.c_str(), user_->first, user_->second) != 0) std::perror(path.c_str());
}

std::vector<std::string> SessionUser::wrap(const std::vector<std::string>& command,
                                           const std::vector<std::string>& environment) const {
    std::vector<std::string> wrapped;
    // setpriv comes before env, so that env and the program it starts both run with the new ids
    // and no extra groups.
    if (user_)
        wrapped = {"setpriv", "--reuid=" + std::to_string(user_->first), "--regid=" + std::to_string(user_->second),
                   "--clear-groups", "--"};
    wrapped.insert(wrapped.end(), {"env", "-i", "HOME=" + home().string(), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8",
                                   "XDG_RUNTIME_DIR=" + runtime_.string()});
    // env applies assignments from left to right, so a variable given here overrides a default of
    // the same name.
    wrapped.insert(wrapped.end(), environment.begin(), environment.end());
    // An empty command gives just the prefix.
    if (command.empty()) return wrapped;
    wrapped.push_back(runnable(command.front()));
    wrapped.insert(wrapped.end(), command.begin() + 1, command.end());
    return wrapped;
}

std::string SessionUser::runnable(const std::string& program) const {
    bool system = program.starts_with("/usr/") || program.starts_with("/bin/");
    // A bare name such as "sh" is left for the search on PATH, and programs in system folders are
    // used where they are.
    if (!user_ || !program.starts_with("/") || system) return program;
    const std::filesystem::path folder = home() / "bin";
    const std::filesystem::path copy = folder / std::filesystem::path(program).filename();
    std::error_code error;
    // The copy is made on the first call and used again by later ones.
    if (!std::filesystem::exists(copy, error)) {
        std::filesystem::create_directories(folder, error);
        own(folder);
        if (!std::filesystem::copy_file(program, copy, error))
            std::fprintf(stderr, "%s: %s\n", program.c_str(), error.message().c_str());
        own(copy);
    }
    return copy.string();
}

}  // namespace velquin::testing
