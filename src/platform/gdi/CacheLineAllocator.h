// Storage that starts on a cache line. Screen rows as wide as a multiple of
// 16 pixels then start on one too, and the wide vector stores of the blits
// never straddle two lines, which costs them nearly half their speed.
#pragma once

#include <cstddef>
#include <new>

namespace velquin::gdi {

template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};

    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) {}

    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kAlignment); }

    template <typename U>
    bool operator==(const CacheLineAllocator<U>&) const {
        return true;
    }
};

}  // namespace velquin::gdi
