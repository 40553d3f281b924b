#include "PackedPicture.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <zstd.h>

namespace velquin::gdi {

namespace {

// The fastest level: a full-screen desktop at 3840 x 2160 packs in about a
// tenth of a second, a plain one in a hundredth.
constexpr int kPackingLevel = 1;

struct CompressionContextFree {
    void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
};
struct DecompressionContextFree {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

// The last band may be shorter: with 64 rows to a band, a height of 100 would give bands of 64 and
// 36 rows.
size_t bandBytes(Size size, int firstRow) {
    const int rows = std::min(PackedPicture::kBandRows, size.height - firstRow);
    return size_t(rows) * size_t(size.width) * sizeof(uint32_t);
}

}  // namespace

PackedPicture::PackedPicture(const Surface& surface) : size_(surface.size()) {
    std::unique_ptr<ZSTD_CCtx, CompressionContextFree> context(ZSTD_createCCtx());
    std::vector<uint8_t> scratch(ZSTD_compressBound(bandBytes(size_, 0)));
    for (int top = 0; top < size_.height; top += kBandRows) {
        const size_t raw = bandBytes(size_, top);
        const uint8_t* rows = reinterpret_cast<const uint8_t*>(surface.row(top));
        Band band;
        // Each pixel the same as the next: the library's compare, many pixels a step.
        if (std::memcmp(rows, rows + sizeof(uint32_t), raw - sizeof(uint32_t)) == 0) {
            band.bytes.assign(rows, rows + sizeof(uint32_t));
            band.kind = Kind::Plain;
            bands_.push_back(std::move(band));
            continue;
        }
        const size_t packed =
            context ? ZSTD_compressCCtx(context.get(), scratch.data(), scratch.size(), rows, raw, kPackingLevel) : 0;
        if (context && !ZSTD_isError(packed) && packed < raw) {
            band.bytes.assign(scratch.data(), scratch.data() + packed);
            band.kind = Kind::Packed;
        } else {
            // No memory for the packing, or pixels that do not pack: kept as they are.
            band.bytes.assign(rows, rows + raw);
        }
        bands_.push_back(std::move(band));
    }
}

size_t PackedPicture::packedBytes() const {
    // Capacities are counted rather than sizes, because they are what the vectors hold in memory.
    size_t total = bands_.capacity() * sizeof(Band);
    for (const Band& band : bands_) total += band.bytes.capacity();
    return total;
}

void PackedPicture::readRows(const Rect& area, const std::function<bool(int, const uint32_t*)>& visit) const {
    if (area.empty()) return;
    std::unique_ptr<ZSTD_DCtx, DecompressionContextFree> context;
    std::vector<uint32_t> unpacked;
    // The plain pixel that unpacked holds all over, where it does: a desktop
    // of one colour is filled in once, not once a band.
    bool filled = false;
    uint32_t filledWith = 0;
    for (int top = area.top / kBandRows * kBandRows; top < area.bottom; top += kBandRows) {
        const Band& band = bands_[size_t(top / kBandRows)];
        const uint32_t* rows = reinterpret_cast<const uint32_t*>(band.bytes.data());
        if (band.kind == Kind::Plain) {
            uint32_t pixel;
            std::memcpy(&pixel, band.bytes.data(), sizeof pixel);
            const size_t count = bandBytes(size_, top) / sizeof(uint32_t);
            if (!filled || filledWith != pixel || unpacked.size() < count) unpacked.assign(count, pixel);
            filled = true;
            filledWith = pixel;
            rows = unpacked.data();
        } else if (band.kind == Kind::Packed) {
            const size_t raw = bandBytes(size_, top);
            if (!context) context.reset(ZSTD_createDCtx());
            unpacked.resize(raw / sizeof(uint32_t));
            filled = false;
            const size_t got = context ? ZSTD_decompressDCtx(context.get(), unpacked.data(), raw, band.bytes.data(),
                                                             band.bytes.size())
                                       : 0;
            // Only memory can run out here; what the band held is then read as black.
            if (!context || ZSTD_isError(got) || got != raw) std::fill(unpacked.begin(), unpacked.end(), 0u);
            rows = unpacked.data();
        }
        for (int y = std::max(top, area.top); y < std::min(top + kBandRows, area.bottom); ++y)
            if (!visit(y, rows + size_t(y - top) * size_t(size_.width) + size_t(area.left))) return;
    }
}

void PackedPicture::copyTo(Surface& to, const Rect& area) const {
    const Rect clipped = intersect(intersect(area, bounds()), to.bounds());
    readRows(clipped, [&](int y, const uint32_t* from) {
        std::memcpy(to.row(y) + clipped.left, from, size_t(clipped.width()) * sizeof(uint32_t));
        return true;
    });
}

bool PackedPicture::isShownOn(const Surface& surface, const Rect& area) const {
    if (area.empty()) return true;
    // An area reaching outside the picture or the surface counts as not shown, and neither is read
    // beyond its bounds.
    if (intersect(intersect(area, bounds()), surface.bounds()) != area) return false;
    bool shown = true;
    readRows(area, [&](int y, const uint32_t* from) {
        shown = std::equal(from, from + area.width(), surface.row(y) + area.left);
        // Returning false at the first differing row ends the reading, so later bands are not
        // unpacked.
        return shown;
    });
    return shown;
}

}  // namespace velquin::gdi
