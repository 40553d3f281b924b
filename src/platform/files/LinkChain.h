// Where a write through a symbolic link lands: the end of the whole chain of
// links, so that every link is kept and the real file is the one changed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velquin::files {

// The first path of the chain that is not a link (it may not exist yet:
// a dangling link names the file to create). Nullopt with the reason for a
// loop or a chain too long to follow.
[[nodiscard]] std::optional<std::filesystem::path> endOfLinkChain(const std::filesystem::path& path,
                                                                  std::string& error);

}  // namespace velquin::files
