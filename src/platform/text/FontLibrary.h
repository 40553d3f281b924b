// The fonts the platform draws text with, found by face name through
// fontconfig and kept for the run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "Font.h"

namespace velquin::text {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at a size in points at 96 dots per inch, bold or not; null
    // when no font can be found, and the reason is written to standard error once.
    const Font* find(std::string_view face, int pointSize, bool bold);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velquin::text
