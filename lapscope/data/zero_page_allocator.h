#pragma once

#include <cstddef>
#include <new>

#include <sys/mman.h>

namespace lapscope {

// Memory for the sample tape straight from the system: its pages read as zero and take no
// room until they are written, so reserving a whole file's worth of tape costs nothing until
// the read fills it, and the read writes each value once. Elements are left as the pages give
// them (zero) instead of being filled again; the system's large pages are asked for, since a
// load fills tens of megabytes at once.
template <typename T>
class ZeroPageAllocator {
public:
    using value_type = T;

    ZeroPageAllocator() = default;
    template <typename U>
    ZeroPageAllocator(const ZeroPageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        void* memory = mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(memory, count * sizeof(T), MADV_HUGEPAGE);  // only a hint
#endif
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t count) noexcept { munmap(memory, count * sizeof(T)); }

    // Default-initialised: the fresh pages' zeros stay as they are.
    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* place, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(place)) U(static_cast<Arguments&&>(arguments)...);
    }

    template <typename U>
    bool operator==(const ZeroPageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace lapscope
