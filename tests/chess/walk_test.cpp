// Tree walks that cross-check the kit against itself at every node: the
// incremental key against computeKey, make/unmake and null moves against a
// copy, isLegal against the generated list, masked and tactical generation
// against the full list, and FEN writing against reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/chess/board_checks.h"

namespace chess::test {
namespace {

struct WalkCase {
    const char* fen;
    int depth;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.fen << " depth " << c.depth;
}

constexpr WalkCase WalkCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 3},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 2},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 0 1", 2},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 3},
    {"8/8/8/1k6/3Pp3/8/8/4KQ2 b - d3 0 1", 3},
    {"1b1k4/8/8/1rPpK3/8/8/8/8 w - d6 0 1", 3},
    {"8/ppp3p1/8/8/3p4/5Q2/1ppp2K1/brk4n w - - 0 1", 3},
};

bool contains(const MoveList& list, Move m) {
    return std::find(list.moves, list.moves + list.count, std::uint32_t{m}) !=
           list.moves + list.count;
}

bool inCheck(const Board& b) {
    return isAttacked(b, b.kingSquare(b.sideToMove), b.sideToMove ^ 1);
}

class Walker {
  public:
    void walk(Board& b, int depth) {
        ASSERT_EQ(b.key, computeKey(b)) << toFen(b);
        MoveList list;
        legalMoves(list, b);
        checkNode(b, list);
        if (depth == 0 || ::testing::Test::HasFailure()) return;

        const Board before = b;
        for (std::uint32_t i = 0; i < list.count; ++i) {
            const Move m = list.move(i);
            makeMove(b, m);
            ASSERT_FALSE(isAttacked(b, b.kingSquare(b.sideToMove ^ 1), b.sideToMove))
                << moveToUci(m) << " leaves the king attacked in " << toFen(before);
            walk(b, depth - 1);
            unmakeMove(b, m);
            expectSameBoard(b, before);
            if (::testing::Test::HasFailure()) return;
        }
        if (!inCheck(b)) {
            makeNullMove(b);
            EXPECT_EQ(b.key, computeKey(b));
            EXPECT_EQ(b.epSquare, NoSquare);
            EXPECT_NE(b.sideToMove, before.sideToMove);
            unmakeNullMove(b);
            expectSameBoard(b, before);
        }
    }

  private:
    void checkNode(const Board& b, const MoveList& list) {
        EXPECT_EQ(anyLegal(b), list.count > 0);
        std::vector<Move> all(list.moves, list.moves + list.count);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "duplicate move";

        std::vector<Move> byType;
        for (int type = Pawn; type <= King; ++type) {
            const std::vector<Move> part = legalMoves(b, pieceMaskBit(type));
            EXPECT_EQ(anyLegal(b, pieceMaskBit(type)), !part.empty());
            for (const Move m : part) EXPECT_EQ(typeOf(b.mailbox[moveFrom(m)]), type);
            byType.insert(byType.end(), part.begin(), part.end());
        }
        std::sort(byType.begin(), byType.end());
        EXPECT_EQ(byType, all);

        // Tactical generation is the full list's captures and promotions,
        // quiet generation the rest, each in the full list's order.
        std::vector<Move> tactical;
        std::vector<Move> quiet;
        for (std::uint32_t i = 0; i < list.count; ++i) {
            const Move m = list.move(i);
            const int type = moveType(m);
            const bool isTactical = type == Promotion || type == EnPassant ||
                                    (type != Castling && b.mailbox[moveTo(m)] != NoPiece);
            (isTactical ? tactical : quiet).push_back(m);
        }
        MoveList generated;
        MoveList quietGenerated;
        if (b.sideToMove == White) {
            generateTacticalMoves<White>(generated, b);
            generateQuietMoves<White>(quietGenerated, b);
        } else {
            generateTacticalMoves<Black>(generated, b);
            generateQuietMoves<Black>(quietGenerated, b);
        }
        EXPECT_EQ(std::vector<Move>(generated.moves, generated.moves + generated.count), tactical)
            << toFen(b);
        EXPECT_EQ(
            std::vector<Move>(quietGenerated.moves, quietGenerated.moves + quietGenerated.count),
            quiet)
            << toFen(b);

        // Every listed move, its variants with other type and promotion bits,
        // and random codes: legal exactly when listed.
        for (const Move m : all) {
            for (std::uint32_t bits = 0; bits < 16; ++bits) {
                const auto variant = static_cast<Move>((m & 0x0FFF) | (bits << 12));
                EXPECT_EQ(legal(b, variant), contains(list, variant)) << moveToUci(variant);
            }
        }
        for (int i = 0; i < 64; ++i) {
            const auto code = static_cast<Move>(rng_());
            EXPECT_EQ(legal(b, code), contains(list, code)) << code << " in " << toFen(b);
        }

        Board reread;
        ASSERT_TRUE(reread.setFen(toFen(b))) << toFen(b);
        EXPECT_EQ(toFen(reread), toFen(b));
        EXPECT_EQ(reread.key, b.key);
        for (int right = 0; right < 4; ++right) {
            if (b.castling[right] != 8) {
                EXPECT_EQ(reread.castlingPaths[right], b.castlingPaths[right]);
            }
        }
    }

    std::mt19937 rng_{12345};
};

class TreeWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(TreeWalk, EveryNodeIsConsistent) {
    Board board;
    ASSERT_TRUE(board.setFen(GetParam().fen));
    Walker walker;
    walker.walk(board, GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(Positions, TreeWalk, ::testing::ValuesIn(WalkCases));

// At the root, all 65,536 codes: isLegal is true exactly for the listed moves.
TEST_P(TreeWalk, IsLegalMatchesListForEveryCode) {
    Board board;
    ASSERT_TRUE(board.setFen(GetParam().fen));
    MoveList list;
    legalMoves(list, board);
    int legalCount = 0;
    for (std::uint32_t code = 0; code < 65536; ++code) {
        const bool isListed = contains(list, static_cast<Move>(code));
        ASSERT_EQ(legal(board, static_cast<Move>(code)), isListed) << code;
        legalCount += isListed ? 1 : 0;
    }
    EXPECT_EQ(legalCount, static_cast<int>(list.count));
}

}  // namespace
}  // namespace chess::test
