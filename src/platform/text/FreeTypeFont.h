// A font file's face at one size, rasterised by FreeType without smoothing,
// as the platform drew text at dialog sizes: each glyph pixel is ink or not.
// Glyphs are rendered when first asked for and kept.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Font.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace velquin::text {

class FreeTypeFont final : public Font {
public:
    // The face at pixelSize pixels to the em; null with the reason when
    // FreeType cannot open or size it. Each rasterised glyph adds one to
    // rendered, which outlives the font.
    static std::unique_ptr<FreeTypeFont> open(FT_LibraryRec_* library, const std::string& path, int faceIndex,
                                              int pixelSize, int& rendered, std::string& error);
    ~FreeTypeFont() override;

    int height() const override { return ascent_ + descent_; }
    int ascent() const override { return ascent_; }
    int averageWidth() const override { return averageWidth_; }
    int textWidth(std::string_view cp1252) const override;
    const Glyph& glyph(uint8_t cp1252) const override;
    const std::string& fileName() const override { return path_; }

private:
    FreeTypeFont(FT_FaceRec_* face, std::string path, int& rendered);
    Glyph render(uint8_t cp1252) const;

    FT_FaceRec_* face_;
    std::string path_;
    int& rendered_;
    int ascent_ = 0;
    int descent_ = 0;
    int averageWidth_ = 0;
    mutable std::array<std::optional<Glyph>, 256> glyphs_;
};

}  // namespace velquin::text
