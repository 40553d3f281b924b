// Memory for a screen starts black, on the boundary its size asks for, and
// all of its length can be written; also where the memory of a screen
// drawn on and freed before comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "gdi/PixelMemory.h"

namespace velquin::gdi {
namespace {

TEST(PixelMemory, BlackAlignedAndWholeAfterAScreenFreed) {
    using Memory = PixelMemory<uint32_t>;
    struct Case {
        const char* name;
        size_t pixels;
    };
    const Case cases[] = {
        {"one pixel", 1},
        {"640 x 480, under a huge page", 640 * 480},
        {"exactly a huge page", Memory::kHugePage / 4},
        {"3840 x 2160", 3840 * 2160},
        {"a pixel over 3840 x 2160", 3840 * 2160 + 1},
    };
    for (const Case& c : cases) {
        Memory memory;
        for (int round = 0; round < 2; ++round) {
            uint32_t* pixels = memory.allocateBlack(c.pixels);
            const size_t alignment = c.pixels * 4 >= Memory::kHugePage ? Memory::kHugePage : Memory::kCacheLine;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % alignment, 0u) << c.name;
            const uint32_t* notBlack = std::find_if(pixels, pixels + c.pixels, [](uint32_t p) { return p != 0; });
            EXPECT_EQ(notBlack, pixels + c.pixels)
                << c.name << ", round " << round << ": pixel " << (notBlack - pixels) << " holds " << *notBlack;
            // Drawn over to the last pixel, then freed: the next round must not find it.
            std::fill(pixels, pixels + c.pixels, 0xFFFFFFu);
            memory.deallocate(pixels, c.pixels);
        }
    }
}

}  // namespace
}  // namespace velquin::gdi
