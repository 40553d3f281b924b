// The help engine behind WinHelp. Our stand-in shows no help files: it
// takes a request for a file that exists (named without a directory, in the
// settings folder, where the platform kept its own files) and refuses one
// for an empty or missing file.
#pragma once

#include <filesystem>
#include <utility>

#include "windows.h"

namespace velquin::user {

class HelpEngine {
public:
    explicit HelpEngine(std::filesystem::path settingsDir) : settingsDir_(std::move(settingsDir)) {}
    bool request(LPCSTR helpFile, UINT command);

private:
    std::filesystem::path settingsDir_;
};

}  // namespace velquin::user
