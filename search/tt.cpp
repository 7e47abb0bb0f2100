#include "search/tt.h"

#include <algorithm>
#include <new>

namespace quillorn {

void resizeTable(TranspositionTable& table, std::size_t count) {
    // Release the old array first so that a large table is never held twice;
    // if the new size cannot be had, keep the smallest table and report it.
    table.entries = std::vector<TTEntry>();
    try {
        table.entries.assign(count, TTEntry{});
    } catch (const std::bad_alloc&) {
        table.entries.assign(EntriesPerMebibyte, TTEntry{});
        throw;
    }
}

void clearTable(TranspositionTable& table) {
    std::fill(table.entries.begin(), table.entries.end(), TTEntry{});
}

int hashfullPermille(const TranspositionTable& table) {
    const std::size_t n = std::min<std::size_t>(1000, table.entries.size());
    return static_cast<int>(
        std::count_if(table.entries.begin(), table.entries.begin() + n,
                      [](const TTEntry& e) { return e.ttBound != BoundEmpty; }));
}

}  // namespace quillorn
