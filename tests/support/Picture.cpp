/*
 * Decodes two screen dump formats from a string that holds the whole file into one row-by-row
 * array of pixels. Both readers check the header and the length first and fill the picture only
 * afterwards, so a rejected dump comes back with size 0 and no pixels.
 */
#include "Picture.h"

#include <sstream>

namespace velquin::testing {

namespace {

// The caller makes sure that the four bytes exist. The step through uint8_t keeps bytes from 0x80
// up from being sign-extended: 00 00 01 02 gives 258.
uint32_t bigEndian(const std::string& data, size_t offset) {
    auto byte = [&](size_t i) { return uint32_t(uint8_t(data[offset + i])); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

}  // namespace

double Picture::share(uint32_t colour) const {
    // Avoids dividing zero by zero.
    if (pixels.empty()) return 0;
    size_t count = 0;
    for (uint32_t pixel : pixels) count += pixel == colour;
    return double(count) / double(pixels.size());
}

Picture readPpm(const std::string& data) {
    std::istringstream in(data);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte ends the header; skipping more could swallow pixel bytes that
    // look like spaces. After "P6\n2 1\n255\n" the pixels start at byte 11 and take 6 bytes.
    in.get();
    Picture picture;
    if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return picture;
    size_t start = size_t(in.tellg());
    if (data.size() < start + size_t(width) * size_t(height) * 3) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data() + start);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return picture;
}

Picture readXwd(const std::string& dump) {
    Picture shot;
    if (dump.size() < 100) return shot;
    uint32_t headerSize = bigEndian(dump, 0);
    int width = int(bigEndian(dump, 16));
    int height = int(bigEndian(dump, 20));
    uint32_t byteOrder = bigEndian(dump, 28);
    uint32_t bitsPerPixel = bigEndian(dump, 44);
    uint32_t bytesPerLine = bigEndian(dump, 48);
    uint32_t colours = bigEndian(dump, 76);
    // The pixels follow the header, whose stated size includes the window name, and a colour table
    // of 12 bytes an entry: 104 and 256 entries give 3176.
    size_t start = headerSize + size_t(colours) * 12;
    // With windows of more than one visual on the screen, xwd writes three bytes a pixel.
    size_t bytesPerPixel = bitsPerPixel / 8;
    if (bytesPerPixel != 4 && bytesPerPixel != 3) return shot;
    if (dump.size() < start + size_t(bytesPerLine) * size_t(height)) return shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows may be padded, so a row starts at a multiple of bytesPerLine, not of the width.
            size_t at = start + size_t(y) * bytesPerLine + size_t(x) * bytesPerPixel;
            // Low byte first, FF C0 40 gives 0x40C0FF. High byte first, four bytes are read and
            // for 3-byte pixels the last is shifted out; behind the final pixel that may be the
            // string's closing null.
            uint32_t pixel = byteOrder == 0 ? uint32_t(uint8_t(dump[at])) | uint32_t(uint8_t(dump[at + 1])) << 8 |
                                                  uint32_t(uint8_t(dump[at + 2])) << 16
                                            : bigEndian(dump, at) >> (bytesPerPixel == 3 ? 8 : 0);
            // The mask drops the fourth byte of a 4-byte pixel, which is no part of the colour.
            shot.pixels[size_t(y) * size_t(width) + size_t(x)] = pixel & 0xFFFFFF;
        }
    }
    return shot;
}

}  // namespace velquin::testing
