// Renders the saver's own icon resource (32 x 32 pixels of the platform's
// 16 colours, one index transparent) into the PNG files of the desktop's
// icon theme: OUTDIR/NxN/apps/zarn4olv.png at whole multiples of its size,
// every icon pixel a square of N / 32 pixels, so that it stays pixel art.
//
//   saver_icon_png OUTDIR
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/Resources.h"

namespace {

constexpr int kIconSize = 32;
constexpr int kScales[] = {1, 2, 3, 4, 8};
constexpr BYTE kTransparent = 16;

// One row of RGBA bytes a row of the picture.
std::vector<png_byte> scaledIcon(int scale) {
    int size = kIconSize * scale;
    std::vector<png_byte> rgba(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            BYTE index = saverIcon.pixels[y / scale][x / scale];
            png_byte* pixel = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            if (index >= kTransparent) continue;  // all four bytes stay 0
            COLORREF color = SYSTEM_PALETTE16[index];
            pixel[0] = GetRValue(color);
            pixel[1] = GetGValue(color);
            pixel[2] = GetBValue(color);
            pixel[3] = 0xFF;
        }
    }
    return rgba;
}

bool writePng(const std::filesystem::path& file, int size, std::vector<png_byte>& rgba) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        // libpng comes back here when it fails.
        png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, &rgba[size_t(y) * size_t(size) * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "saver_icon_png");
        return 2;
    }
    for (int scale : kScales) {
        int size = kIconSize * scale;
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path apps = std::filesystem::path(argv[1]) / folder / "apps";
        std::error_code error;
        std::filesystem::create_directories(apps, error);
        std::vector<png_byte> rgba = scaledIcon(scale);
        if (error || !writePng(apps / "zarn4olv.png", size, rgba)) {
            std::fprintf(stderr, "saver_icon_png: cannot write %s\n", (apps / "zarn4olv.png").c_str());
            return 1;
        }
    }
    return 0;
}
