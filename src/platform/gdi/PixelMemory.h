// Storage for the screen's pixels. It starts on a cache line, so that rows as
// wide as a multiple of 16 pixels start on one too and the wide vector
// stores of the blits never straddle two lines. A large screen also asks the
// system for huge pages: a full-screen blit then walks a few page table
// entries instead of thousands, which on Linux makes it up to twice as fast.
#pragma once

#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace velquin::gdi {

template <typename T>
struct PixelMemory {
    using value_type = T;
    static constexpr size_t kCacheLine = 64;
    static constexpr size_t kHugePage = size_t(2) << 20;

    PixelMemory() = default;
    template <typename U>
    PixelMemory(const PixelMemory<U>&) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        void* p = ::operator new(bytes, std::align_val_t(alignmentFor(bytes)));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // The whole huge pages only: a last one only partly used would hold
        // up to 2 MB that the screen never touches.
        const size_t whole = bytes / kHugePage * kHugePage;
        if (whole > 0) madvise(p, whole, MADV_HUGEPAGE);  // only advice: refused is fine
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        const size_t bytes = n * sizeof(T);
        ::operator delete(p, bytes, std::align_val_t(alignmentFor(bytes)));
    }

    template <typename U>
    bool operator==(const PixelMemory<U>&) const {
        return true;
    }

private:
    static size_t alignmentFor(size_t bytes) { return bytes >= kHugePage ? kHugePage : kCacheLine; }
};

}  // namespace velquin::gdi
