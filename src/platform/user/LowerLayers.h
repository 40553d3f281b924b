// What the window system is made with: the parts of the platform instance
// below it, which the instance makes first and outlives it.
#pragma once

#include <cstdint>
#include <optional>

namespace velquin {
class Display;
class Faults;
class Tracer;
}  // namespace velquin
namespace velquin::gdi {
class Gdi;
class Surface;
}  // namespace velquin::gdi
namespace velquin::kernel {
class Kernel;
}
namespace velquin::text {
class FontLibrary;
}

namespace velquin::user {

struct LowerLayers {
    Display& display;
    gdi::Surface& screen;
    kernel::Kernel& kernel;
    gdi::Gdi& gdi;
    text::FontLibrary& fonts;
    Tracer& trace;
    Faults& faults;
    // A headless run stops after this much virtual time, with exit status 124.
    std::optional<uint64_t> runForMs;
};

}  // namespace velquin::user
