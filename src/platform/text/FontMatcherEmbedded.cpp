// FontMatcher for a build without fontconfig, the web build's: its fonts are
// the Liberation faces put into its file system at fontconfig's own Debian
// path, and every face stands for Liberation Sans, as fontconfig's aliases
// make it stand for Arial, Helvetica and the platform's sans-serif faces.
#include "FontMatcher.h"

#include <system_error>

namespace velquin::text {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/liberation";

const char* fileName(bool bold) { return bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf"; }

}  // namespace

FontMatcher::FontMatcher(std::optional<std::vector<std::filesystem::path>> onlyFolders)
    : onlyFolders_(std::move(onlyFolders)) {}

FontMatcher::~FontMatcher() = default;

FontFile FontMatcher::find(std::string_view, bool bold) {
    FontFile found;
    const std::vector<std::filesystem::path> folders = onlyFolders_ ? *onlyFolders_
                                                                    : std::vector<std::filesystem::path>{kFontFolder};
    for (const std::filesystem::path& folder : folders) {
        std::error_code failure;
        const std::filesystem::path file = folder / fileName(bold);
        if (std::filesystem::is_regular_file(file, failure)) {
            found.path = file.string();
            return found;
        }
    }
    found.error = std::string("this build knows only ") + fileName(bold) + ", which is not in " +
                  (onlyFolders_ ? "the folders given" : kFontFolder);
    return found;
}

}  // namespace velquin::text
