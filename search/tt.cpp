#include "search/tt.h"

#include <algorithm>
#include <bit>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace quillorn {

void adviseHugePages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    madvise(p, bytes, MADV_HUGEPAGE);  // only a hint: without it, ordinary pages
#else
    (void)p;
    (void)bytes;
#endif
}

void resizeTable(TranspositionTable& table, std::size_t count) {
    // The new array is made before the old one goes, so that a size that
    // cannot be had leaves the old table as it was (the failure propagates).
    decltype(table.slots) fresh(count, TTSlot{});
    table.slots = std::move(fresh);
    table.mask = std::has_single_bit(count) ? count - 1 : 0;
}

void clearTable(TranspositionTable& table) {
    std::fill(table.slots.begin(), table.slots.end(), TTSlot{});
}

int hashfullPermille(const TranspositionTable& table) {
    const std::size_t n = std::min<std::size_t>(1000, table.slots.size());
    int occupied = 0;
    for (std::size_t i = 0; i < n; ++i) occupied += loadEntry(table, i).ttBound != BoundEmpty;
    return occupied;
}

}  // namespace quillorn
