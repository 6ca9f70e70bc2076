#pragma once

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tarnwick {

// Making the windows allocates thousands of small objects, and each 4 KiB page of heap they
// touch first costs a page fault; on a virtual machine that is several times the cost of the
// allocations themselves. At start the heap is grown once by 12 MiB whose whole 2 MiB blocks
// are marked for transparent huge pages, so the start-up's allocations cost a handful of faults.
// Where the system has no huge pages this changes nothing but the reserve.
inline void reserveHeapInHugePages() {
#ifdef __linux__
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    constexpr std::size_t kReserve = std::size_t{12} << 20;
    // A request this large would otherwise be mapped apart from the heap, and the top of the
    // heap would be handed back to the system when it is freed.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserve));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kReserve));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Through a volatile pointer, so that the compiler keeps the pair.
    void* volatile block = std::malloc(kReserve - 4096);
    std::free(block);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const std::uintptr_t first = (before + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = after & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

} // namespace tarnwick
