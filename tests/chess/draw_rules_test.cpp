// Draw rules: insufficient material by the counted cases, and repetition with
// its halfmove-clock reach and its guard against key collisions.
#include <gtest/gtest.h>

#include "tests/chess/board_checks.h"

namespace chess::test {
namespace {

TEST(InsufficientMaterial, CountedCases) {
    struct Case {
        const char* fen;
        bool expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
        {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/4KQ2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        // bishop against bishop: c8 light, c1 dark, f8 dark, f1 light
        {"2b1k3/8/8/8/8/8/8/2B1K3 w - - 0 1", false},
        {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"2b1k3/8/8/8/8/8/8/4KB2 w - - 0 1", true},
        // two bishops against a bare king: b2 and c1 dark, f1 light
        {"4k3/8/8/8/8/8/1B6/2B1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", false},
        {"4kn2/8/8/8/8/8/8/1N2K3 w - - 0 1", false},
        {"4kb2/8/8/8/8/8/8/1N2K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/1B6/2B1KB2 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isInsufficientMaterial(Board(c.fen)), c.expected) << c.fen;
    }
}

TEST(Repetition, CountsEarlierOccurrences) {
    Board board;
    play(board, {"g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_TRUE(isRepetition(board, 1, 0));
    EXPECT_FALSE(isRepetition(board, 2, 0));
    play(board, {"g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_TRUE(isRepetition(board, 2, 4));
    EXPECT_TRUE(isRepetition(board, 2, 6));
    EXPECT_FALSE(isRepetition(board, 3, 6));
    EXPECT_FALSE(isRepetition(board, 1, -1));
    EXPECT_FALSE(isRepetition(board, 1, 8));
}

TEST(Repetition, LooksBackOnlyAsFarAsTheHalfmoveClock) {
    Board board;
    play(board, {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4", "e7e5", "g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_TRUE(isRepetition(board, 1, 8));
    EXPECT_FALSE(isRepetition(board, 2, 8));
    board.halfmoveClock = 2;
    EXPECT_FALSE(isRepetition(board, 1, 8));
}

// Same placement, but another side to move, castling right or en-passant
// square: another key, so no repetition.
TEST(Repetition, OtherStateIsAnotherPosition) {
    Board sides;
    makeNullMove(sides);
    EXPECT_NE(sides.key, sides.history[0].key);
    EXPECT_FALSE(isRepetition(sides, 1, 0));

    Board rights("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    play(rights, {"a1b1", "a8b8", "b1a1", "b8a8"});
    EXPECT_FALSE(isRepetition(rights, 1, 0));
    play(rights, {"a1b1", "a8b8", "b1a1", "b8a8"});
    EXPECT_TRUE(isRepetition(rights, 1, 6));

    Board passant("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
    play(passant, {"e2e4", "e8d8", "e1d1", "d8e8", "d1e1"});
    EXPECT_NE(passant.history[1].key, passant.key);
    EXPECT_FALSE(isRepetition(passant, 1, 3));
}

TEST(Repetition, KeyCollisionNeedsTheSamePlacement) {
    Board board;
    play(board, {"g1f3", "g8f6", "b1c3", "b8c6"});
    board.history[0].key = board.key;
    EXPECT_FALSE(isRepetition(board, 1, 0));

    // The replay takes castling back: after castling and walking king and
    // rook home, the placement is the start's (rights differ, so the key
    // has to be forced equal).
    Board castled("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    play(castled, {"e1g1", "e8d8", "f1f2", "d8e8", "g1f1", "e8d8", "f1e1", "d8e8", "f2h2", "e8d8",
                   "h2h1", "d8e8"});
    EXPECT_FALSE(isRepetition(castled, 1, 0));
    castled.history[0].key = castled.key;
    EXPECT_TRUE(isRepetition(castled, 1, 0));

    // An en-passant capture and a promotion change the pawns for good.
    Board pawns("4k3/1P6/8/3pP3/8/8/8/4K3 w - d6 0 1");
    play(pawns, {"e5d6", "e8d7", "b7b8q", "d7c6"});
    pawns.halfmoveClock = 10;
    pawns.history[0].key = pawns.key;
    EXPECT_FALSE(isRepetition(pawns, 1, 0));
}

}  // namespace
}  // namespace chess::test
