// A picture of a real screen as a test takes it (an X server's root window
// through xwd, a compositor's output through grim or its screenshooter),
// as 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velquin::testing {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // The share of the pixels that have this colour, 0 to 1.
    double share(uint32_t colour) const;
};

// A binary PPM (P6, 8 bits a channel) as grim writes it; empty when it is none.
Picture readPpm(const std::string& data);
// An X window dump as xwd writes it (3 or 4 bytes a pixel, either byte
// order); empty when it is none.
Picture readXwd(const std::string& data);

}  // namespace velquin::testing
