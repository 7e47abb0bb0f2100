// Directly indexed transposition table: one 16-byte entry per slot, the slot
// chosen by key modulo the entry count, and every store overwrites.
#pragma once

#include <cstdint>
#include <vector>

namespace quillorn {

enum Bound : std::uint8_t { BoundEmpty = 0, BoundExact = 1, BoundLower = 2, BoundUpper = 3 };

struct TTEntry {
    std::uint64_t ttKey;
    std::int16_t ttScore;
    std::uint16_t ttMove;
    std::uint8_t ttDepth;
    std::uint8_t ttBound;
};
static_assert(sizeof(TTEntry) == 16);

constexpr std::size_t DefaultTableEntries = 1u << 20;  // Hash 16
constexpr std::size_t EntriesPerMebibyte = 65536;

struct TranspositionTable {
    std::vector<TTEntry> entries;

    std::size_t slotOf(std::uint64_t key) const { return key % entries.size(); }
};

// Replaces the table by `count` empty entries.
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
