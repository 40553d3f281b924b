/*
 * Answers a help request by whether the file exists; the error_code overload makes a failed lookup
 * count as false instead of throwing.
 */
#include "HelpEngine.h"

#include <filesystem>

namespace velquin::user {

bool HelpEngine::request(LPCSTR helpFile, UINT command) {
    if (command == HELP_QUIT) return true;
    if (!helpFile || !*helpFile) return false;
    std::filesystem::path file(helpFile);
    if (!file.has_parent_path()) file = settingsDir_ / file;
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace velquin::user
