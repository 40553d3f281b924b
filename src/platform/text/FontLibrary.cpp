// Stand-in until fonts come from fontconfig and FreeType: one font of fixed
// metrics and no ink, so that layouts can be computed.
#include "FontLibrary.h"

namespace velquin::text {

namespace {

class FixedFont : public Font {
public:
    int height() const override { return 16; }
    int ascent() const override { return 13; }
    int averageWidth() const override { return 6; }
    int textWidth(std::string_view text) const override { return int(text.size()) * 6; }
    const Glyph& glyph(uint8_t) const override { return glyph_; }
    const std::string& fileName() const override { return name_; }

private:
    Glyph glyph_{6, 0, 0, 0, 0, {}};
    std::string name_ = "(fixed)";
};

}  // namespace

struct FontLibrary::Impl {
    FixedFont font;
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;

const Font* FontLibrary::find(std::string_view, int, bool) { return &impl_->font; }

}  // namespace velquin::text
