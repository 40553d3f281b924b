// Replacing a settings file whole: the new bytes go to a temporary file in
// the same folder, which is then renamed over the file, so that a reader, a
// crash or a full disk sees the old file or the new one, never a part.
// Callers hold the folder's lock (FolderLock) throughout.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace velquin::files {

// `existing` is the status of the file being replaced, whose owner, group
// and permissions the new file takes (it fails when it cannot); null for a
// new file, which only its owner may read and write, since it may come to
// hold a password. On failure errorNumber is the errno of the call that failed.
[[nodiscard]] bool replaceFile(const std::filesystem::path& file, std::string_view bytes, const struct stat* existing,
                               std::string& error, int& errorNumber);

// Removes the temporary files that writers of this file left when they were
// killed in the middle of a write. Under the folder's lock no other writer
// has one, so every one found is stale.
void removeStaleTemporaries(const std::filesystem::path& file);

}  // namespace velquin::files
