// Finds the file of a face by its name through fontconfig, as the platform's
// font mapper found the nearest font it had: the system's configuration, or
// one that knows the fonts of the given folders alone.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin::text {

struct FontFile {
    std::string path;  // empty when nothing was found
    int faceIndex = 0;
    std::string error;  // why nothing was found
};

class FontMatcher {
public:
    // No folders: the system's configuration; an empty list: no fonts at all.
    explicit FontMatcher(std::optional<std::vector<std::filesystem::path>> onlyFolders);
    ~FontMatcher();
    FontMatcher(const FontMatcher&) = delete;
    FontMatcher& operator=(const FontMatcher&) = delete;

    // The configuration is read on the first call, so that a platform that
    // never draws text never pays for it.
    [[nodiscard]] FontFile find(std::string_view face, bool bold);

private:
    struct Configuration;
    bool load(std::string& error);
    static std::shared_ptr<Configuration> configurationOf(const std::vector<std::filesystem::path>& folders,
                                                          std::string& error);
    static std::shared_ptr<Configuration> systemConfiguration(std::string& error);

    std::optional<std::vector<std::filesystem::path>> onlyFolders_;
    std::shared_ptr<Configuration> configuration_;
};

}  // namespace velquin::text
