// What a folder holds, entry by entry and recursively, as short texts that a
// test compares before and after a run: a file's permissions and bytes, a
// link's target, a device's numbers, a FIFO.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace velquin::testing {

// Relative path -> "file 0600 [bytes]", "link to TARGET", "device c 1,3", "FIFO", "folder".
using FolderSnapshot = std::map<std::string, std::string>;

FolderSnapshot snapshotFolder(const std::filesystem::path& folder);

// The snapshot's text for a regular file of these bytes and permissions.
std::string describeFile(const std::string& bytes, mode_t permissions);

// Makes a character device node; false when this user may not (only root
// may). Tests make them in their own temporary folders only.
bool makeCharacterDevice(const std::filesystem::path& node, unsigned major, unsigned minor);
// True, and says so, when this user cannot make the device nodes that the case needs.
bool cannotMakeDevices(const char* caseName);

}  // namespace velquin::testing
