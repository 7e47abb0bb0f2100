// The selective search's way through the table: four neighbouring slots
// (one cache line) form a bucket, a probe reads all four, and a store keeps
// the deeper and fresher entries of other positions. Quiescence stores
// entries too; in a bucket they push out each other and the stale ones
// rather than the expensive entries near the root. The reference search
// keeps its one slot per key (search/tt.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "chess/types.h"
#include "search/tt.h"

namespace quillorn {

constexpr std::size_t BucketSlots = 4;
// An entry of an earlier search is worth as much as one this many plies
// shallower from the running search, for each search between them.
constexpr int BucketAgePlies = 8;
// A fresh entry of the same position gives way only to a bound that is
// exact or searched at most this many plies shallower.
constexpr int BucketKeepPlies = 4;

constexpr std::size_t bucketStart(std::size_t slot) {
    return slot & ~(BucketSlots - 1);
}

inline std::size_t bucketEnd(const TranspositionTable& table, std::size_t start) {
    return std::min(start + BucketSlots, table.slots.size());
}

// The entry stored for `key`, or an empty one.
inline TTEntry probeBucket(const TranspositionTable& table, std::uint64_t key) {
    const std::size_t start = bucketStart(table.slotOf(key));
    const std::size_t end = bucketEnd(table, start);
    for (std::size_t s = start; s < end; ++s) {
        const TTEntry entry = loadEntry(table, s);
        if (entry.ttBound != BoundEmpty && entry.ttKey == key) return entry;
    }
    return TTEntry{0, 0, 0, 0, BoundEmpty};
}

// Stores `entry` in the running search's generation: over the entry of the
// same position (keeping its move when the new one has none) unless that
// one is fresh and much deeper, else over an empty slot, else over the
// entry worth least by depth and age.
inline void storeInBucket(TranspositionTable& table, TTEntry entry) {
    entry.ttGeneration = table.generation;
    const std::size_t start = bucketStart(table.slotOf(entry.ttKey));
    const std::size_t end = bucketEnd(table, start);
    std::size_t victim = start;
    int victimWorth = 1 << 30;
    for (std::size_t s = start; s < end; ++s) {
        const TTEntry old = loadEntry(table, s);
        if (old.ttBound != BoundEmpty && old.ttKey == entry.ttKey) {
            if (entry.ttMove == chess::NoMove) entry.ttMove = old.ttMove;
            if (entry.ttBound != BoundExact && old.ttGeneration == entry.ttGeneration &&
                entry.ttDepth + BucketKeepPlies < old.ttDepth) {
                return;
            }
            storeEntry(table, s, entry);
            return;
        }
        const int age = static_cast<std::uint8_t>(entry.ttGeneration - old.ttGeneration);
        const int worth =
            old.ttBound == BoundEmpty ? -(1 << 30) : old.ttDepth - BucketAgePlies * age;
        if (worth < victimWorth) {
            victimWorth = worth;
            victim = s;
        }
    }
    storeEntry(table, victim, entry);
}

}  // namespace quillorn
