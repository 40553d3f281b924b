// A copy of a surface's pixels kept compressed, in bands of rows that are
// unpacked one at a time when they are read. It serves a picture that is
// kept for the whole run and read seldom, the desktop under the saver above
// all, which held as it stands would cost as much memory as the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Surface.h"
#include "base/Geometry.h"

namespace velquin::gdi {

class PackedPicture {
public:
    static constexpr int kBandRows = 16;

    explicit PackedPicture(const Surface& surface);

    Size size() const { return size_; }
    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    // The bytes the picture keeps, bands and their bookkeeping.
    size_t packedBytes() const;

    // Copies the picture's pixels inside area, clipped to the picture and to
    // `to`, onto the same place of `to`. Nothing is marked changed there.
    void copyTo(Surface& to, const Rect& area) const;
    // True when `surface` holds the picture's pixels all over area (an empty
    // one included); an area reaching outside either of them is not shown.
    bool isShownOn(const Surface& surface, const Rect& area) const;

private:
    // How a band keeps its rows: compressed; as they are, where they would
    // not shrink; or, where every pixel is the same (a plain desktop), as
    // that one pixel, which is found in a fraction of the compression's time.
    enum class Kind { Packed, Raw, Plain };
    struct Band {
        std::vector<uint8_t> bytes;
        Kind kind = Kind::Raw;
    };
    // Calls visit(y, the picture's pixels from area.left) for the rows of
    // area, which callers clip to the picture, from the top, until it returns false.
    void readRows(const Rect& area, const std::function<bool(int, const uint32_t*)>& visit) const;

    Size size_;
    std::vector<Band> bands_;
};

}  // namespace velquin::gdi
