#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace lapscope {

// Memory for large arrays (the sample tape above all) straight from the system: its pages read
// as zero and take no room until they are written, so reserving a whole file's worth of tape
// costs nothing until the read fills it, and the read writes each value once. Elements are left
// as the pages give them (zero) instead of being filled again; the system's large pages are
// asked for, since a load fills tens of megabytes at once.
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
        void* memory = mmap(nullptr, mapped_bytes(count), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(memory, mapped_bytes(count), MADV_HUGEPAGE);  // only a hint
#endif
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t count) noexcept
    {
        munmap(memory, mapped_bytes(count));
    }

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

private:
    // Whole large pages: the system then places the mapping on a large-page boundary, so no
    // part of it falls back to small pages.
    static constexpr std::size_t large_page_bytes = std::size_t{2} << 20;

    static std::size_t mapped_bytes(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        return bytes < large_page_bytes ? bytes : (bytes + large_page_bytes - 1) / large_page_bytes * large_page_bytes;
    }
};

// Makes [from, to) of memory from ZeroPageAllocator read as zero again, as if never written: the
// pages wholly inside it go back to the system, the ends of the pages it shares are cleared.
template <typename T>
void release_zero_pages(T* from, T* to) noexcept
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(to) / page * page;
    if (first >= last || madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) {
        std::fill(from, to, T{});
        return;
    }
    std::fill(from, reinterpret_cast<T*>(first), T{});
    std::fill(reinterpret_cast<T*>(last), to, T{});
}

}  // namespace lapscope
