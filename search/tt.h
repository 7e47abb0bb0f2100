// Directly indexed transposition table: one 16-byte slot per entry, the slot
// chosen by key modulo the slot count, and every store overwrites. Search
// threads share it without locks: a slot is two words, each read and written
// in one piece, and the first holds the key XOR the second, so a slot whose
// words come from two different stores reads back as another key (a miss).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace quillorn {

enum Bound : std::uint8_t { BoundEmpty = 0, BoundExact = 1, BoundLower = 2, BoundUpper = 3 };

struct TTEntry {
    std::uint64_t ttKey;
    std::int16_t ttScore;
    std::uint16_t ttMove;
    std::uint8_t ttDepth;
    std::uint8_t ttBound;
    // The search that stored it, as the table counted them (see generation).
    std::uint8_t ttGeneration = 0;
};
static_assert(sizeof(TTEntry) == 16);

// The stored form of an entry: `check` is the key XOR `data`, and `data`
// packs score, move, depth, bound and generation. All zero is the empty entry.
struct TTSlot {
    std::uint64_t check;
    std::uint64_t data;
};
static_assert(sizeof(TTSlot) == 16);

constexpr std::size_t DefaultTableEntries = 1u << 20;  // Hash 16
constexpr std::size_t EntriesPerMebibyte = 65536;

// Allocates in whole 2 MiB blocks aligned to 2 MiB and asks the system for
// huge pages there, so that probes all over the table rarely miss the TLB.
template <class T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t) { std::free(p); }
    bool operator==(const HugePageAllocator&) const = default;
};

void adviseHugePages(void* p, std::size_t bytes);

template <class T>
T* HugePageAllocator<T>::allocate(std::size_t n) {
    constexpr std::size_t Block = std::size_t{1} << 21;
    if (n > (std::numeric_limits<std::size_t>::max() - Block) / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = (n * sizeof(T) + Block - 1) / Block * Block;
    void* p = std::aligned_alloc(Block, bytes);
    if (p == nullptr) throw std::bad_alloc();
    adviseHugePages(p, bytes);
    return static_cast<T*>(p);
}

struct TranspositionTable {
    std::vector<TTSlot, HugePageAllocator<TTSlot>> slots;
    // slots.size() - 1 when that is a power of two (key % size is then
    // key & mask, without a division), otherwise 0.
    std::uint64_t mask = 0;

    std::size_t slotOf(std::uint64_t key) const { return mask ? key & mask : key % slots.size(); }
    // Counts the searches (wrapping), so that a store can tell entries of
    // earlier searches from the running one's.
    std::uint8_t generation = 0;
};

constexpr std::uint64_t packEntryData(const TTEntry& e) {
    return static_cast<std::uint16_t>(e.ttScore) | std::uint64_t{e.ttMove} << 16 |
           std::uint64_t{e.ttDepth} << 32 | std::uint64_t{e.ttBound} << 40 |
           std::uint64_t{e.ttGeneration} << 48;
}

inline TTEntry loadEntry(const TranspositionTable& table, std::size_t slot) {
    // atomic_ref needs a non-const object; loads do not modify it.
    TTSlot& s = const_cast<TTSlot&>(table.slots[slot]);
    const std::uint64_t check =
        std::atomic_ref<std::uint64_t>(s.check).load(std::memory_order_relaxed);
    const std::uint64_t data =
        std::atomic_ref<std::uint64_t>(s.data).load(std::memory_order_relaxed);
    return TTEntry{check ^ data,
                   static_cast<std::int16_t>(data & 0xFFFF),
                   static_cast<std::uint16_t>(data >> 16),
                   static_cast<std::uint8_t>(data >> 32),
                   static_cast<std::uint8_t>(data >> 40),
                   static_cast<std::uint8_t>(data >> 48)};
}

// Starts loading the slot of `key` into the cache ahead of its probe.
inline void prefetchEntry(const TranspositionTable& table, std::uint64_t key) {
    __builtin_prefetch(&table.slots[table.slotOf(key)]);
}

inline void storeEntry(TranspositionTable& table, std::size_t slot, const TTEntry& entry) {
    TTSlot& s = table.slots[slot];
    const std::uint64_t data = packEntryData(entry);
    std::atomic_ref<std::uint64_t>(s.check).store(entry.ttKey ^ data, std::memory_order_relaxed);
    std::atomic_ref<std::uint64_t>(s.data).store(data, std::memory_order_relaxed);
}

// Replaces the table by `count` empty entries; when they cannot be had,
// throws std::bad_alloc and leaves the table as it was.
void resizeTable(TranspositionTable& table, std::size_t count);
void clearTable(TranspositionTable& table);
// Occupied entries among the first 1000.
int hashfullPermille(const TranspositionTable& table);

// Mate scores are stored relative to the storing node and turned back into a
// distance from the root when probed.
constexpr int scoreToTable(int score, int ply) {
    if (score >= 29909) score += ply;
    if (score < -29908) score -= ply;
    return score;
}
constexpr int scoreFromTable(int score, int ply) {
    if (score >= 29909) score -= ply;
    if (score < -29908) score += ply;
    return score;
}

}  // namespace quillorn
