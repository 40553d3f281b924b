/*
 * Answers a request for a face, size and weight with a font that is opened once and kept until the
 * library is destroyed. A request goes first to the map of kept fonts; on a miss the matcher names
 * a file, and FreeType opens it at the size in pixels. The library owns the fonts, so callers must
 * not use the returned pointers after it is gone.
 */
#include "FontLibrary.h"

#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "FontMatcher.h"
#include "FreeTypeFont.h"
#include "base/CodePage1252.h"

namespace velquin::text {

struct FontLibrary::Impl {
    explicit Impl(std::optional<std::vector<std::filesystem::path>> onlyFolders) : matcher(std::move(onlyFolders)) {}
    ~Impl() {
        if (freeType) FT_Done_FreeType(freeType);
    }
    FontMatcher matcher;
    FT_Library freeType = nullptr;
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>(std::nullopt)) {}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> onlyFolders)
    : impl_(std::make_unique<Impl>(std::move(onlyFolders))) {}

// The fonts go before FreeType, whose faces they hold.
FontLibrary::~FontLibrary() { fonts_.clear(); }

const Font* FontLibrary::find(std::string_view face, int pointSize, bool bold) {
    // Face names match without regard to case, as the platform's font mapper matched them.
    std::string name(face);
    for (char& c : name) c = char(cp1252::toUpper(uint8_t(c)));
    // The key holds the folded name, so "Arial" and "ARIAL" share one font; the matcher still gets
    // the face as first written.
    const auto key = std::make_tuple(std::move(name), pointSize, bold);
    auto kept = fonts_.find(key);
    if (kept != fonts_.end()) return kept->second.get();
    std::string error;
    std::unique_ptr<Font> font = open(face, pointSize, bold, error);
    if (!font)
        std::fprintf(stderr, "zarn4olv: no font for \"%s\" %d pt%s: %s\n", std::string(face).c_str(), pointSize,
                     bold ? " bold" : "", error.c_str());
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

std::unique_ptr<Font> FontLibrary::open(std::string_view face, int pointSize, bool bold, std::string& error) {
    if (pointSize <= 0) {
        error = "the size is not positive";
        return nullptr;
    }
    const FontFile file = impl_->matcher.find(face, bold);
    if (file.path.empty()) {
        error = file.error;
        return nullptr;
    }
    // FreeType starts with the first file found; after a failure the pointer is null again, so the
    // destructor skips it and a later request tries anew.
    if (!impl_->freeType && FT_Init_FreeType(&impl_->freeType)) {
        impl_->freeType = nullptr;
        error = "FreeType cannot start";
        return nullptr;
    }
    return FreeTypeFont::open(impl_->freeType, file.path, file.faceIndex, pixelSize(pointSize), glyphsRendered_, error);
}

}  // namespace velquin::text
