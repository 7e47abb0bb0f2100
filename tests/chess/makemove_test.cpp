// Making moves: what each kind of move does to the board, the history entry
// it records, counters and rights, and null moves.
#include <gtest/gtest.h>

#include "tests/chess/board_checks.h"

namespace chess::test {
namespace {

constexpr Square sq(const char* name) {
    return makeSquare(name[0] - 'a', name[1] - '1');
}

TEST(MakeMove, CastlingMovesKingAndRook) {
    Board board("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1");
    const Board before = board;
    play(board, {"e1g1"});
    EXPECT_EQ(board.mailbox[sq("g1")], pieceCode(White, King));
    EXPECT_EQ(board.mailbox[sq("f1")], pieceCode(White, Rook));
    EXPECT_EQ(board.mailbox[sq("e1")], NoPiece);
    EXPECT_EQ(board.mailbox[sq("h1")], NoPiece);
    EXPECT_EQ(toFen(board), "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 4 1");
    EXPECT_EQ(board.key, computeKey(board));
    play(board, {"e8c8"});
    EXPECT_EQ(toFen(board), "2kr3r/8/8/8/8/8/8/R4RK1 w - - 5 2");
    EXPECT_EQ(board.key, computeKey(board));
    unmakeMove(board, board.history.back().move);
    unmakeMove(board, board.history.back().move);
    expectSameBoard(board, before);
}

TEST(MakeMove, CapturesPromotionsAndEnPassant) {
    struct Case {
        const char* fen;
        const char* move;
        const char* after;
        int captured;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 9 1", "a1a8", "R3k2r/8/8/8/8/8/8/4K2R b Kk - 0 1",
         pieceCode(Black, Rook)},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 9 1", "h8h1", "r3k3/8/8/8/8/8/8/R3K2r w Qq - 0 2",
         pieceCode(White, Rook)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1",
         pieceCode(Black, Pawn)},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 5 1", "a7b8q", "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1",
         pieceCode(Black, Knight)},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 5 1", "a2a1n", "4k3/8/8/8/8/8/8/n3K3 w - - 0 2", NoPiece},
        {"4k3/8/8/8/8/8/8/4K3 w - - 255 1", "e1d1", "4k3/8/8/8/8/8/8/3K4 b - - 256 1", NoPiece},
        {"4k3/8/8/8/8/8/8/4K3 w - - 65535 1", "e1d1", "4k3/8/8/8/8/8/8/3K4 b - - 65535 1", NoPiece},
    };
    for (const Case& c : cases) {
        Board board(c.fen);
        const Board before = board;
        play(board, {c.move});
        EXPECT_EQ(toFen(board), c.after) << c.move;
        EXPECT_EQ(board.key, computeKey(board)) << c.move;
        EXPECT_EQ(board.plyCount, before.plyCount + 1);
        ASSERT_EQ(board.history.size(), 1u);
        const HistoryEntry& entry = board.history[0];
        EXPECT_EQ(entry.key, before.key);
        EXPECT_EQ(0, std::memcmp(entry.castling, before.castling, 4));
        EXPECT_EQ(entry.epSquare, before.epSquare);
        EXPECT_EQ(entry.halfmoveClock, before.halfmoveClock);
        EXPECT_EQ(entry.captured, c.captured) << c.move;
        EXPECT_EQ(entry.move, parseUciMove(before, c.move));
        unmakeMove(board, parseUciMove(before, c.move));
        expectSameBoard(board, before);
    }
}

// A double push leaves an en-passant square only when an enemy pawn can use it.
TEST(MakeMove, DoublePushSetsEnPassantOnlyWhenCapturable) {
    Board open;
    play(open, {"e2e4"});
    EXPECT_EQ(open.epSquare, NoSquare);

    Board ready("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
    play(ready, {"e2e4"});
    EXPECT_EQ(ready.epSquare, sq("e3"));
    EXPECT_EQ(ready.key, computeKey(ready));
    play(ready, {"e8d8"});
    EXPECT_EQ(ready.epSquare, NoSquare);
    EXPECT_EQ(ready.key, computeKey(ready));
}

TEST(MakeMove, NullMoveRoundTrip) {
    Board board("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 7 3");
    const Board before = board;
    makeNullMove(board);
    EXPECT_EQ(board.sideToMove, Black);
    EXPECT_EQ(board.epSquare, NoSquare);
    EXPECT_EQ(board.halfmoveClock, 7);
    EXPECT_EQ(board.plyCount, before.plyCount + 1);
    EXPECT_EQ(board.key, computeKey(board));
    ASSERT_EQ(board.history.size(), 1u);
    EXPECT_EQ(board.history[0].move, NullMoveCode);
    EXPECT_EQ(board.history[0].key, before.key);
    EXPECT_EQ(board.history[0].epSquare, before.epSquare);
    unmakeNullMove(board);
    expectSameBoard(board, before);
}

TEST(MakeMove, CopiesKeepHistoryCapacity) {
    Board board;
    play(board, {"e2e4"});
    const Board copy = board;
    EXPECT_GE(copy.history.capacity(), Board::HistoryCapacity);
    expectSameBoard(copy, board);
    Board assigned("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    assigned = board;
    EXPECT_GE(assigned.history.capacity(), Board::HistoryCapacity);
    expectSameBoard(assigned, board);
}

}  // namespace
}  // namespace chess::test
