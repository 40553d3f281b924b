/*
 * Encodes the screen or a part of it as a PNG file, and decodes a PNG into the screen, scaled to
 * fit. Writing packs the pixels into RGB bytes, encodes them in memory and then hands the result
 * over to be put in the file. Reading a file only fetches its bytes for the function that takes
 * bytes, which checks signature, header and pixel count before it decodes, and touches the screen
 * once decoding has succeeded. Failures come back as a PngResult, and the holder of libpng's state
 * releases it on every return.
 */
#include "PngFile.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "files/OutputFile.h"
#include "files/RegularFile.h"

namespace velquin::gdi {

namespace {

// Larger images would take gigabytes to decode before they are scaled down.
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 27;
// A picture of the largest screen takes a tenth of this even without compression.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

// The simplified interface of libpng catches its own errors (no longjmp
// crosses our frames) and leaves the reason in image.message.
class PngImage {
public:
    // libpng wants the structure zeroed and its version set before the first call. Zeroing also
    // makes its opaque pointer null, so the destructor is harmless when no call has set it.
    PngImage() {
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image_); }
    // A copy would share the opaque pointer, and both destructors would free it.
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    png_image* operator->() { return &image_; }
    png_image* get() { return &image_; }
    std::string message() const { return image_.message[0] ? image_.message : "unknown libpng error"; }

private:
    png_image image_;
};

PngResult failure(const std::filesystem::path& file, const std::string& what) {
    return {false, "PNG file " + file.string() + ": " + what};
}

}  // namespace

PngResult writePng(const Surface& screen, const std::filesystem::path& file, std::optional<Rect> area) {
    const Rect part = intersect(area.value_or(screen.bounds()), screen.bounds());
    if (part.empty()) return failure(file, "the area to write lies off the screen");
    // Three bytes a pixel with no padding between rows, the layout that the row stride of 0 below
    // tells libpng to expect.
    std::vector<png_byte> rgb(size_t(part.width()) * size_t(part.height()) * 3);
    png_byte* out = rgb.data();
    for (int y = part.top; y < part.bottom; ++y) {
        const uint32_t* row = screen.row(y);
        for (int x = part.left; x < part.right; ++x) {
            // Red lies in bits 16 to 23 and blue in the lowest byte: 0x00112233 goes out as 0x11,
            // 0x22, 0x33.
            const uint32_t pixel = row[x];
            *out++ = png_byte(pixel >> 16);
            *out++ = png_byte(pixel >> 8);
            *out++ = png_byte(pixel);
        }
    }
    PngImage image;
    image->width = png_uint_32(part.width());
    image->height = png_uint_32(part.height());
    image->format = PNG_FORMAT_RGB;
    // Made in memory and written by us: libpng's own file writer removes the
    // file it could not write, which may be a device.
    png_alloc_size_t size = 0;
    // Given no memory to write to, libpng encodes the image just to count the bytes, so the
    // encoding runs twice.
    if (!png_image_write_get_memory_size(*image.get(), size, 0, rgb.data(), 0, nullptr))
        return failure(file, "cannot be made: " + image.message());
    std::string encoded(size, '\0');
    if (!png_image_write_to_memory(image.get(), encoded.data(), &size, 0, rgb.data(), 0, nullptr))
        return failure(file, "cannot be made: " + image.message());
    encoded.resize(size);
    std::string error;
    if (!files::writeOutputFile(file, encoded, error)) return {false, error};
    return {true, {}};
}

PngResult readPngInto(Surface& screen, const std::filesystem::path& file) {
    files::RegularFileRead read = files::readRegularFile(file, kMaxFileBytes);
    if (!read.read()) return failure(file, read.reason);
    return readPngBytesInto(screen, read.bytes, file);
}

PngResult readPngBytesInto(Surface& screen, std::string_view bytes, const std::filesystem::path& file) {
    // The length is tested first, since the signature compare reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return failure(file, "not a PNG file");
    PngImage image;
    // Reads the header only and keeps a pointer to bytes, which must stay valid until the finish
    // call.
    if (!png_image_begin_read_from_memory(image.get(), bytes.data(), bytes.size()))
        return failure(file, "has a broken header (libpng: " + image.message() + ")");
    const uint64_t width = image->width;
    const uint64_t height = image->height;
    // Checked before the buffer is allocated; in 64 bits the product cannot wrap. 16384 x 8192 is
    // exactly the limit and passes.
    if (width * height > kMaxImagePixels)
        return failure(file, "the image of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels is too large");
    // Set before PNG_IMAGE_SIZE, which depends on it. Having no alpha channel makes libpng blend
    // transparency with the background passed below.
    image->format = PNG_FORMAT_BGR;
    std::vector<png_byte> bgr(PNG_IMAGE_SIZE(*image.get()));
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(image.get(), &black, bgr.data(), 0, nullptr))
        return failure(file, "is cut short or damaged (libpng: " + image.message() + ")");

    // Nearest neighbour, sampling at the centre of each screen pixel.
    std::vector<size_t> column(size_t(screen.width()));
    // Byte offsets into a source row, worked out once for all rows. An image 4 wide on a screen 2
    // wide gives pixels 1 and 3, so offsets 3 and 9; the result stays below width.
    for (int x = 0; x < screen.width(); ++x)
        column[size_t(x)] = size_t((2 * uint64_t(x) + 1) * width / (2 * uint64_t(screen.width()))) * 3;
    for (int y = 0; y < screen.height(); ++y) {
        const uint64_t sourceRow = (2 * uint64_t(y) + 1) * height / (2 * uint64_t(screen.height()));
        const png_byte* in = bgr.data() + sourceRow * width * 3;
        uint32_t* row = screen.row(y);
        for (int x = 0; x < screen.width(); ++x) {
            const png_byte* p = in + column[size_t(x)];
            row[x] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
        }
    }
    screen.markChanged(screen.bounds());
    return {true, {}};
}

}  // namespace velquin::gdi
