// Bit tricks on 64-square sets: single squares, lowest-bit scans, counts and
// the file and rank masks the generators shift against.
#pragma once

#include <bit>

#include "chess/types.h"

namespace chess {

constexpr Bitboard FileA = 0x0101010101010101ULL;
constexpr Bitboard FileH = FileA << 7;
constexpr Bitboard Rank1 = 0xFFULL;
constexpr Bitboard Rank8 = Rank1 << 56;

constexpr Bitboard squareBit(Square s) {
    return Bitboard{1} << s;
}
constexpr int fileOf(Square s) {
    return s & 7;
}
constexpr int rankOf(Square s) {
    return s >> 3;
}
constexpr Square makeSquare(int file, int rank) {
    return 8 * rank + file;
}

constexpr Square lsb(Bitboard b) {
    return std::countr_zero(b);
}
constexpr int popCount(Bitboard b) {
    return std::popcount(b);
}
constexpr bool moreThanOne(Bitboard b) {
    return (b & (b - 1)) != 0;
}

// Returns the lowest square of b and clears it; b must not be empty.
constexpr Square popLsb(Bitboard& b) {
    const Square s = lsb(b);
    b &= b - 1;
    return s;
}

// Moves every square one rank forward from the given colour's point of view.
template <Color Us>
constexpr Bitboard pushForward(Bitboard b) {
    return Us == White ? b << 8 : b >> 8;
}

// Pawn capture targets toward the a-file and the h-file.
template <Color Us>
constexpr Bitboard captureWest(Bitboard b) {
    return Us == White ? (b & ~FileA) << 7 : (b & ~FileA) >> 9;
}
template <Color Us>
constexpr Bitboard captureEast(Bitboard b) {
    return Us == White ? (b & ~FileH) << 9 : (b & ~FileH) >> 7;
}

}  // namespace chess
