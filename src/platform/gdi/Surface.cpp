#include "Surface.h"

namespace velquin::gdi {

Surface::Surface(int width, int height) : width_(width), height_(height) {
    assert(width >= 1 && width <= kMaxWidth && height >= 1 && height <= kMaxHeight);
    pixels_.assign(size_t(width) * size_t(height), 0);
    changed_ = bounds();
}

}  // namespace velquin::gdi
