// The evaluation corrections: each search's result pulls them toward what it
// found the static evaluation to miss, deeper searches harder, each entry
// never past the limit; they belong to the side to move and the parts of
// the position they are kept by, stay between searches and go with a new
// game.
#include "search/selective_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "search/tunables.h"

namespace quillorn {
namespace {

const char* const Fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

// Every entry settles on the searched difference, held within the limit; the
// evaluation gains the entries' shares of it (the pawn entry's and both
// sides' piece entries', in 256ths).
TEST(EvalCorrection, MovesTowardTheSearchedDifferenceAndStaysWithinTheLimit) {
    const int limit = tuned(CorrectionLimit);
    const int shares = tuned(CorrectionPawnShare) + 2 * tuned(CorrectionNonPawnShare);
    struct Case {
        int difference;
        int entriesSettle;  // where every entry ends up after many searches
    };
    const Case cases[] = {{40, 40}, {-75, -75}, {limit * 5, limit}, {-limit * 5, -limit}};
    const chess::Board board(Fen);
    auto tables = std::make_unique<SelectiveTables>();
    for (const Case& c : cases) {
        const int settles = c.entriesSettle * shares / 256;
        clearSelectiveTables(*tables);
        int previous = 0;
        for (int i = 0; i < 200; ++i) {
            updateCorrection(*tables, board, 6, c.difference);
            const int now = evalCorrection(*tables, board);
            EXPECT_LE(std::abs(now - settles), std::abs(previous - settles)) << c.difference;
            EXPECT_LE(std::abs(now), limit * shares / 256) << c.difference;
            previous = now;
        }
        EXPECT_NEAR(previous, settles, 1) << c.difference;
    }

    // One deeper search moves it further; the other side to move in the
    // same position has corrections of its own.
    int moved[2] = {};
    for (int i = 0; i < 2; ++i) {
        clearSelectiveTables(*tables);
        updateCorrection(*tables, board, i == 0 ? 2 : 10, 100);
        moved[i] = evalCorrection(*tables, board);
    }
    EXPECT_GT(moved[0], 0);
    EXPECT_GT(moved[1], moved[0]);
    chess::Board otherSide(Fen);
    otherSide.sideToMove = chess::Black;
    EXPECT_EQ(evalCorrection(*tables, otherSide), 0);
}

// A position that shares only its pawns and Black's pieces with a corrected
// one gets those entries' shares, not White's piece entry.
TEST(EvalCorrection, IsKeptByThePawnsAndByEachSidesPieces) {
    const chess::Board board(Fen);
    const chess::Board knightMoved(
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 4");
    const chess::Board pawnMoved(
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 4 4");
    auto tables = std::make_unique<SelectiveTables>();
    clearSelectiveTables(*tables);
    for (int i = 0; i < 200; ++i) updateCorrection(*tables, board, 6, 80);
    const int pawns = 80 * tuned(CorrectionPawnShare) / 256;
    const int onePieceSide = 80 * tuned(CorrectionNonPawnShare) / 256;
    EXPECT_NEAR(evalCorrection(*tables, knightMoved), pawns + onePieceSide, 1);
    EXPECT_NEAR(evalCorrection(*tables, pawnMoved), 2 * onePieceSide, 1);
}

TEST(EvalCorrection, StaysBetweenSearchesAndGoesWithANewGame) {
    const chess::Board board(Fen);
    auto tables = std::make_unique<SelectiveTables>();
    clearSelectiveTables(*tables);
    for (int i = 0; i < 50; ++i) updateCorrection(*tables, board, 8, -60);
    const int learned = evalCorrection(*tables, board);
    ASSERT_LT(learned, -30);
    ageSelectiveTables(*tables);
    EXPECT_EQ(evalCorrection(*tables, board), learned);
    clearSelectiveTables(*tables);
    EXPECT_EQ(evalCorrection(*tables, board), 0);
}

}  // namespace
}  // namespace quillorn
