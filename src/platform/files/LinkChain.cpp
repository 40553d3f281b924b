/*
 * Follows symbolic links one step at a time, so that a target that does not exist yet is returned
 * as the end and not refused.
 */
#include "LinkChain.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace velquin::files {

namespace {

// As many links as the system itself follows in one path before it gives up.
constexpr int kMaximumLinks = 40;

}  // namespace

std::optional<std::filesystem::path> endOfLinkChain(const std::filesystem::path& path, std::string& error) {
    std::filesystem::path current = path;
    // One look more than there are links: after 40 links the 41st pass can still find the end.
    for (int links = 0; links <= kMaximumLinks; ++links) {
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno == ENOENT) return current;
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) return current;
        std::error_code failure;
        std::filesystem::path target = std::filesystem::read_symlink(current, failure);
        if (failure) {
            error = failure.message();
            return std::nullopt;
        }
        // A relative target counts from the folder that holds the link: /a/b pointing to c/d leads
        // to /a/c/d.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    error = "more than " + std::to_string(kMaximumLinks) + " symbolic links in a row (a loop?)";
    return std::nullopt;
}

}  // namespace velquin::files
