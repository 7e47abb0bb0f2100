// Attack tables: knight, king and pawn steps (built at compile time), the
// squares between and through two squares, and magic-indexed slider attacks
// (built before main).
#pragma once

#include <array>
#include <cstdint>

#include "chess/bitboard.h"

// Where parallel bit extraction is fast (BMI2, except on the first two Zen
// generations, which run it in microcode), it replaces the magic multiply:
// the relevant occupancy's bits, packed, index the same slice of the same
// size.
#if defined(__BMI2__) && !defined(__znver1__) && !defined(__znver2__)
#define QUILLORN_PEXT_SLIDERS 1
#include <immintrin.h>
#endif

namespace chess {

namespace detail {

// Squares reached from s by the given (file, rank) steps, staying on the board.
template <std::size_t N>
constexpr Bitboard stepTargets(Square s, const std::array<std::array<int, 2>, N>& steps) {
    Bitboard targets = 0;
    for (const auto& [df, dr] : steps) {
        const int f = fileOf(s) + df;
        const int r = rankOf(s) + dr;
        if (f >= 0 && f < 8 && r >= 0 && r < 8) targets |= squareBit(makeSquare(f, r));
    }
    return targets;
}

template <std::size_t N>
constexpr std::array<Bitboard, 64> stepTable(const std::array<std::array<int, 2>, N>& steps) {
    std::array<Bitboard, 64> table{};
    for (Square s = 0; s < 64; ++s) table[s] = stepTargets(s, steps);
    return table;
}

constexpr std::array<std::array<int, 2>, 8> KnightSteps{
    {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}};
constexpr std::array<std::array<int, 2>, 8> KingSteps{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
constexpr std::array<std::array<int, 2>, 2> WhitePawnSteps{{{-1, 1}, {1, 1}}};
constexpr std::array<std::array<int, 2>, 2> BlackPawnSteps{{{-1, -1}, {1, -1}}};

}  // namespace detail

inline constexpr std::array<Bitboard, 64> KnightAttacks = detail::stepTable(detail::KnightSteps);
inline constexpr std::array<Bitboard, 64> KingAttacks = detail::stepTable(detail::KingSteps);
// PawnAttacks[c][s]: squares a pawn of colour c on s attacks.
inline constexpr std::array<std::array<Bitboard, 64>, 2> PawnAttacks{
    detail::stepTable(detail::WhitePawnSteps), detail::stepTable(detail::BlackPawnSteps)};

// Between[a][b]: squares strictly between two squares on a common line, else
// empty. Line[a][b]: the whole line through both, else empty.
using SquarePairTable = std::array<std::array<Bitboard, 64>, 64>;
extern const SquarePairTable Between;
extern const SquarePairTable Line;

// One square's magic: index = ((occ & mask) * magic) >> shift, added to offset.
struct Magic {
    Bitboard mask;
    Bitboard magic;
    std::uint32_t offset;
    std::uint32_t shift;

    std::uint32_t index(Bitboard occ) const {
#ifdef QUILLORN_PEXT_SLIDERS
        return offset + static_cast<std::uint32_t>(_pext_u64(occ, mask));
#else
        return offset + static_cast<std::uint32_t>(((occ & mask) * magic) >> shift);
#endif
    }
};

inline constexpr std::size_t RookTableSize = 102400;
inline constexpr std::size_t BishopTableSize = 5248;

struct SliderTables {
    SliderTables();

    std::array<Magic, 64> rook;
    std::array<Magic, 64> bishop;
    std::array<Bitboard, RookTableSize + BishopTableSize> attacks;
};

extern const SliderTables Sliders;

// Rays on an empty board, used to find pinning pieces.
extern const std::array<Bitboard, 64> RookRays;
extern const std::array<Bitboard, 64> BishopRays;

inline Bitboard rookAttacks(Square s, Bitboard occ) {
    return Sliders.attacks[Sliders.rook[s].index(occ)];
}
inline Bitboard bishopAttacks(Square s, Bitboard occ) {
    return Sliders.attacks[Sliders.bishop[s].index(occ)];
}
inline Bitboard queenAttacks(Square s, Bitboard occ) {
    return rookAttacks(s, occ) | bishopAttacks(s, occ);
}

}  // namespace chess
