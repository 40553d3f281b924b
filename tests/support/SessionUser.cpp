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
        if (const passwd* nobody = getpwnam("nobody")) user_ = {nobody->pw_uid, nobody->pw_gid};
    }
    runtime_ = home() / "run";
    std::filesystem::create_directories(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    own(home());
    own(runtime_);
}

void SessionUser::own(const std::filesystem::path& path) const {
    if (user_ && lchown(path.c_str(), user_->first, user_->second) != 0) std::perror(path.c_str());
}

std::vector<std::string> SessionUser::wrap(const std::vector<std::string>& command,
                                           const std::vector<std::string>& environment) const {
    std::vector<std::string> wrapped;
    if (user_)
        wrapped = {"setpriv", "--reuid=" + std::to_string(user_->first), "--regid=" + std::to_string(user_->second),
                   "--clear-groups", "--"};
    wrapped.insert(wrapped.end(), {"env", "-i", "HOME=" + home().string(), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8",
                                   "XDG_RUNTIME_DIR=" + runtime_.string()});
    wrapped.insert(wrapped.end(), environment.begin(), environment.end());
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}

}  // namespace velquin::testing
