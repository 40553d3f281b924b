// Storage for the screen's pixels. It starts on a cache line, so that rows as
// wide as a multiple of 16 pixels start on one too and the wide vector
// stores of the blits never straddle two lines. A large screen also asks the
// system for huge pages: a full-screen blit then walks a few page table
// entries instead of thousands, which on Linux makes it up to twice as fast.
// On Linux a large screen is a mapping of its own, on a huge page's boundary
// and of the screen's length: fresh pages from the system are zeros, so a
// black screen needs no clearing (at 4K a write of 33 MB before the start's
// first picture), and pages nothing draws on cost nothing: a read of them
// finds the system's one page of zeros.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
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
#if defined(__linux__)
        if (bytes >= kHugePage) return static_cast<T*>(mapHugePageAligned(bytes));
#endif
        return static_cast<T*>(::operator new(bytes, std::align_val_t(kCacheLine)));
    }
    // The same, every pixel 0 (black).
    T* allocateBlack(size_t n) {
        T* p = allocate(n);
        if (!freshFromSystem(n * sizeof(T))) std::memset(static_cast<void*>(p), 0, n * sizeof(T));
        return p;
    }
    void deallocate(T* p, size_t n) {
        const size_t bytes = n * sizeof(T);
#if defined(__linux__)
        if (bytes >= kHugePage) {
            munmap(p, bytes);
            return;
        }
#endif
        ::operator delete(p, bytes, std::align_val_t(kCacheLine));
    }

    template <typename U>
    bool operator==(const PixelMemory<U>&) const {
        return true;
    }

private:
    static bool freshFromSystem([[maybe_unused]] size_t bytes) {
#if defined(__linux__)
        return bytes >= kHugePage;
#else
        return false;
#endif
    }

#if defined(__linux__)
    // A huge page more than asked for is mapped, and what lies before the
    // first boundary and after the length is given back.
    static void* mapHugePageAligned(size_t bytes) {
        const size_t padded = bytes + kHugePage;
        void* mapped = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        char* start = static_cast<char*>(mapped);
        char* aligned = reinterpret_cast<char*>((reinterpret_cast<size_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
        if (aligned > start) munmap(start, size_t(aligned - start));
        const size_t pageMask = size_t(sysconf(_SC_PAGESIZE)) - 1;
        char* tail = reinterpret_cast<char*>((reinterpret_cast<size_t>(aligned + bytes) + pageMask) & ~pageMask);
        if (tail < start + padded) munmap(tail, size_t(start + padded - tail));
#if defined(MADV_HUGEPAGE)
        // The whole huge pages only: a last one only partly used would hold
        // up to 2 MB that the screen never touches.
        madvise(aligned, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);  // only advice: refused is fine
#endif
        return aligned;
    }
#endif
};

}  // namespace velquin::gdi
