// Screenshots and desktop images: the screen written to a PNG file, and a
// PNG file read into the screen.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Surface.h"
#include "base/Geometry.h"

namespace velquin::gdi {

struct PngResult {
    bool ok;
    std::string error;  // names the file and what is wrong with it
};

// The whole screen, or the part of area that lies on it, as 8-bit RGB.
[[nodiscard]] PngResult writePng(const Surface& screen, const std::filesystem::path& file,
                                 std::optional<Rect> area = {});

// Any PNG, scaled to the screen's size by nearest neighbour; transparency is
// laid over black. On failure the screen is left as it was. Only a regular
// file is read, so that a FIFO or a device named by mistake cannot hang a run.
[[nodiscard]] PngResult readPngInto(Surface& screen, const std::filesystem::path& file);

// The same from the file's bytes; the file's name is for the messages only.
[[nodiscard]] PngResult readPngBytesInto(Surface& screen, std::string_view bytes, const std::filesystem::path& file);

}  // namespace velquin::gdi
