// Attack tables against a plain ray walk: every relevant occupancy of every
// square for the magic-indexed sliders, plus the between and line tables.
#include <gtest/gtest.h>

#include <random>

#include "tests/chess/board_checks.h"

namespace chess::test {
namespace {

Bitboard walk(Square s, Bitboard occ, int df, int dr) {
    Bitboard attacks = 0;
    for (int f = fileOf(s) + df, r = rankOf(s) + dr; f >= 0 && f < 8 && r >= 0 && r < 8;
         f += df, r += dr) {
        attacks |= squareBit(makeSquare(f, r));
        if (occ & squareBit(makeSquare(f, r))) break;
    }
    return attacks;
}

Bitboard slowRook(Square s, Bitboard occ) {
    return walk(s, occ, 1, 0) | walk(s, occ, -1, 0) | walk(s, occ, 0, 1) | walk(s, occ, 0, -1);
}

Bitboard slowBishop(Square s, Bitboard occ) {
    return walk(s, occ, 1, 1) | walk(s, occ, 1, -1) | walk(s, occ, -1, 1) | walk(s, occ, -1, -1);
}

TEST(Attacks, SlidersMatchRayWalkForEveryOccupancy) {
    for (Square s = 0; s < 64; ++s) {
        for (const Magic* magic : {&Sliders.rook[s], &Sliders.bishop[s]}) {
            const bool rook = magic == &Sliders.rook[s];
            Bitboard subset = 0;
            do {
                const Bitboard expected = rook ? slowRook(s, subset) : slowBishop(s, subset);
                const Bitboard actual = rook ? rookAttacks(s, subset) : bishopAttacks(s, subset);
                ASSERT_EQ(actual, expected) << (rook ? "rook on " : "bishop on ") << s;
                subset = (subset - magic->mask) & magic->mask;
            } while (subset);
        }
    }
    // Squares outside the relevant mask never change the answer.
    std::mt19937_64 rng(99);
    for (int i = 0; i < 20000; ++i) {
        const Bitboard occ = rng() & rng();
        const Square s = static_cast<Square>(rng() % 64);
        ASSERT_EQ(rookAttacks(s, occ), slowRook(s, occ));
        ASSERT_EQ(bishopAttacks(s, occ), slowBishop(s, occ));
        ASSERT_EQ(queenAttacks(s, occ), slowRook(s, occ) | slowBishop(s, occ));
    }
}

TEST(Attacks, BetweenAndLine) {
    const auto sq = [](const char* name) { return makeSquare(name[0] - 'a', name[1] - '1'); };
    const auto set = [&](std::initializer_list<const char*> names) {
        Bitboard b = 0;
        for (const char* name : names) b |= squareBit(sq(name));
        return b;
    };
    EXPECT_EQ(Between[sq("a1")][sq("d4")], set({"b2", "c3"}));
    EXPECT_EQ(Between[sq("d4")][sq("a1")], set({"b2", "c3"}));
    EXPECT_EQ(Between[sq("e1")][sq("e4")], set({"e2", "e3"}));
    EXPECT_EQ(Between[sq("e1")][sq("e2")], 0u);
    EXPECT_EQ(Between[sq("a1")][sq("b3")], 0u);
    EXPECT_EQ(Line[sq("e1")][sq("e5")], FileA << 4);
    EXPECT_EQ(Line[sq("f4")][sq("d2")], set({"c1", "d2", "e3", "f4", "g5", "h6"}));
    EXPECT_EQ(Line[sq("a1")][sq("b3")], 0u);
    EXPECT_EQ(KnightAttacks[sq("a1")], set({"b3", "c2"}));
    EXPECT_EQ(KingAttacks[sq("h8")], set({"g8", "g7", "h7"}));
    EXPECT_EQ(PawnAttacks[White][sq("a2")], set({"b3"}));
    EXPECT_EQ(PawnAttacks[Black][sq("e5")], set({"d4", "f4"}));
}

}  // namespace
}  // namespace chess::test
