// The fonts the platform draws text with, found by face name through
// fontconfig and kept for the run.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Font.h"

namespace velquin::text {

class FontLibrary {
public:
    // The fonts of the system's fontconfig configuration.
    FontLibrary();
    // The fonts in these folders alone; none at all when the list is empty.
    explicit FontLibrary(std::vector<std::filesystem::path> onlyFolders);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at a size in points at 96 dots per inch, bold or not; null
    // when no font can be found, and the reason is written to standard error once.
    const Font* find(std::string_view face, int pointSize, bool bold);

    // Glyphs rasterised so far by all fonts of the library: each glyph of a
    // font is rendered once, whatever draws it how often.
    int glyphsRendered() const { return glyphsRendered_; }

    // Pixels to the em of a size in points at 96 dots per inch, rounded.
    static int pixelSize(int pointSize) { return (pointSize * 96 + 36) / 72; }

private:
    struct Impl;
    std::unique_ptr<Font> open(std::string_view face, int pointSize, bool bold, std::string& error);

    std::unique_ptr<Impl> impl_;
    // Null for a request that failed, so that it is neither tried nor reported again.
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Font>, std::less<>> fonts_;
    int glyphsRendered_ = 0;
};

}  // namespace velquin::text
