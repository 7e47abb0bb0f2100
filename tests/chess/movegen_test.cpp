// Generation details beyond the perft counts: promotion order, empty lists,
// stable order, castling conditions and the engine-side adapters.
#include <gtest/gtest.h>

#include "chess/side_to_move.h"
#include "tests/chess/board_checks.h"

namespace chess::test {
namespace {

constexpr Square sq(const char* name) {
    return makeSquare(name[0] - 'a', name[1] - '1');
}

TEST(MoveGen, PromotionsComeQueenRookBishopKnight) {
    const std::vector<Move> moves = legalMoves(Board("k7/4P3/8/8/8/8/8/4K3 w - - 0 1"));
    const auto queen = std::find(moves.begin(), moves.end(),
                                 makeMoveCode(sq("e7"), sq("e8"), Promotion, Queen - Knight));
    ASSERT_LE(queen + 4, moves.end());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(queen[i], makeMoveCode(sq("e7"), sq("e8"), Promotion, Queen - Knight - i));
    }
}

TEST(MoveGen, NoLegalMoveLeavesCountZero) {
    for (const char* fen : {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
                            "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        const Board board(fen);
        MoveList list;
        list.count = 17;
        quillorn::generateLegalMoves(list, board);
        EXPECT_EQ(list.count, 0u) << fen;
        EXPECT_FALSE(quillorn::hasLegalMove(board)) << fen;
    }
    EXPECT_TRUE(
        quillorn::inCheck(Board("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3")));
    EXPECT_FALSE(quillorn::inCheck(Board("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1")));
}

// The order depends on the position only, not on how the board got there.
TEST(MoveGen, OrderIsAFunctionOfThePosition) {
    Board played;
    play(played, {"e2e4", "c7c5", "g1f3", "d7d6", "f1b5"});
    const Board fromFen(toFen(played));
    EXPECT_EQ(legalMoves(played), legalMoves(fromFen));
}

// Taking en passant answers a check only by removing the checking pawn or
// blocking a line; a knight's check stays.
TEST(MoveGen, EnPassantMustAnswerCheck) {
    const Move capture = makeMoveCode(sq("d5"), sq("c6"), EnPassant);
    const Board knightCheck("4k3/8/8/2pP4/8/4n3/8/3K4 w - c6 0 1");
    ASSERT_EQ(knightCheck.epSquare, sq("c6"));
    EXPECT_FALSE(quillorn::isLegal(knightCheck, capture));
    const std::vector<Move> evasions = legalMoves(knightCheck);
    EXPECT_EQ(std::count(evasions.begin(), evasions.end(), capture), 0);

    const Board pawnCheck("8/8/8/2pP4/3K4/8/8/4k3 w - c6 0 1");
    EXPECT_TRUE(quillorn::isLegal(pawnCheck, capture));
    const std::vector<Move> answers = legalMoves(pawnCheck);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), capture), 1);
}

TEST(MoveGen, CastlingConditions) {
    const Move whiteShort = makeMoveCode(sq("e1"), sq("h1"), Castling);
    const Move whiteLong = makeMoveCode(sq("e1"), sq("a1"), Castling);
    struct Case {
        const char* fen;
        bool shortLegal;
        bool longLegal;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", false, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", false, true},
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1", false, false},
        {"r3k2r/8/8/8/8/8/8/R2NK2R w KQkq - 0 1", true, false},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        {"4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", false, true},
        {"4k3/8/8/8/8/8/6r1/R3K2R w KQ - 0 1", false, true},
        {"4k3/8/8/8/8/8/7r/R3K2R w KQ - 0 1", true, true},
        {"4k3/8/8/8/8/8/2r5/R3K2R w KQ - 0 1", true, false},
        {"4k3/8/8/8/8/8/3r4/R3K2R w KQ - 0 1", true, false},
        {"4k3/8/8/8/8/8/1r6/R3K2R w KQ - 0 1", true, true},
        {"4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", false, false},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
    };
    for (const Case& c : cases) {
        const Board board(c.fen);
        MoveList list;
        legalMoves(list, board);
        const auto listed = [&](Move m) {
            return std::find(list.moves, list.moves + list.count, std::uint32_t{m}) !=
                   list.moves + list.count;
        };
        EXPECT_EQ(listed(whiteShort), c.shortLegal) << c.fen;
        EXPECT_EQ(listed(whiteLong), c.longLegal) << c.fen;
        EXPECT_EQ(quillorn::isLegal(board, whiteShort), c.shortLegal) << c.fen;
        EXPECT_EQ(quillorn::isLegal(board, whiteLong), c.longLegal) << c.fen;
    }
}

}  // namespace
}  // namespace chess::test
