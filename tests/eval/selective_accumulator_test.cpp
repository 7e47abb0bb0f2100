#include "eval/selective_accumulator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/selective_evaluate.h"
#include "tools/selective_block/random_block.h"

namespace quillorn {
namespace {

bool sameSums(const SelectiveAccumulator& a, const SelectiveAccumulator& b) {
    return std::memcmp(a.values, b.values, sizeof(a.values)) == 0 && a.view[0] == b.view[0] &&
           a.view[1] == b.view[1];
}

// A random move, but castling, en passant and promotion half the time they
// are available, so that every kind of update comes often.
chess::Move pickMove(const chess::MoveList& list, std::mt19937& rng) {
    chess::MoveList special;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        if (chess::moveType(list.move(i)) != chess::Normal) special.push(list.move(i));
    }
    if (special.count != 0 && rng() % 2 == 0) return special.move(rng() % special.count);
    return list.move(rng() % list.count);
}

struct Walk {
    const char* fen;
    bool chess960;
};

// Random games, with a null move now and then, on a small random block and
// on one at the limits the layout allows (where the output sum wraps), of
// one king bucket and of eight mirrored ones: every incremental slot, vector
// or scalar, with or without the refresh cache, equals a rebuild of its
// position, and the vector and scalar scores agree.
TEST(SelectiveAccumulatorTest, RandomGamesMatchRebuildsAndTheScalarForm) {
    const Walk walks[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", false},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", false},
        {"4k3/1P4p1/8/2pP4/8/8/1p4P1/4K3 w - c6 0 1", false},
        {"r5kr/pppppppp/8/8/8/8/PPPPPPPP/1RK4R w HBha - 0 1", true},
        {"k4r2/8/8/8/8/7p/7P/6KR w H - 0 1", true},
        {"2rk4/8/8/8/8/8/8/K7 b c - 0 1", true},
    };
    const RandomBlockLimits blockLimits[] = {
        {},
        {505, SelectiveOutputWeightLimit, 1 << 30},
    };
    std::mt19937 rng(11);
    int seen[4] = {};
    int nullMoves = 0;
    int refreshes[2] = {};  // king moves that change their side's view, by layout
    int mirrorCrossings = 0;
    int differentScores = 0;
    for (int block = 0; block < 4; ++block) {
        const RandomBlockLimits& limits = blockLimits[block % 2];
        const bool bucketed = block >= 2;
        const auto weights = readSelectiveBlock(
            randomSelectiveBlock(rng(), limits, bucketed ? SelectiveKings8 : SelectiveFlatKings));
        const auto cache = std::make_unique<SelectiveRefreshCache>();
        for (const Walk& walk : walks) {
            SCOPED_TRACE(walk.fen);
            for (int game = 0; game < 4; ++game) {
                chess::Board board(walk.fen, walk.chess960);
                auto stack = std::make_unique<SelectiveAccumulator[]>(101);
                buildSelectiveAccumulator(stack[0], board, *weights);
                int lastScore = 0;
                for (int ply = 0; ply < 100; ++ply) {
                    chess::MoveList list;
                    generateLegalMoves(list, board);
                    if (list.count == 0) break;
                    const bool nullMove = !inCheck(board) && rng() % 8 == 0;
                    const chess::Move m = nullMove ? chess::NoMove : pickMove(list, rng);
                    const AccumulatorChange change =
                        nullMove ? AccumulatorChange{} : accumulatorChange(board, m);
                    refreshes[bucketed] += selectiveRefreshes(change, *weights);
                    if (nullMove) {
                        ++nullMoves;
                        chess::makeNullMove(board);
                    } else {
                        ++seen[chess::moveType(m)];
                        chess::makeMove(board, m);
                    }
                    SelectiveAccumulator rebuilt, scalar, cached;
                    buildSelectiveAccumulator(rebuilt, board, *weights);
                    applySelectiveChange(stack[ply + 1], stack[ply], change, board, *weights);
                    applySelectiveChange(scalar, stack[ply], change, board, *weights,
                                         SelectiveKernel::Scalar);
                    ASSERT_TRUE(sameSums(stack[ply + 1], rebuilt))
                        << "game " << game << " ply " << ply << " move "
                        << (nullMove ? "null" : chess::moveToUci(m, walk.chess960));
                    ASSERT_TRUE(sameSums(scalar, rebuilt));
                    applySelectiveChange(cached, stack[ply], change, board, *weights,
                                         SelectiveKernel::Vector, cache.get());
                    ASSERT_TRUE(sameSums(cached, rebuilt));
                    for (int k = 0; k < 2; ++k) {
                        mirrorCrossings +=
                            ((stack[ply].view[k].flip ^ rebuilt.view[k].flip) & 7) != 0;
                    }
                    const int pieces = chess::popCount(board.occupied());
                    const int score =
                        selectiveNetworkScore(rebuilt, board.sideToMove, pieces, *weights);
                    ASSERT_EQ(score, selectiveNetworkScore(rebuilt, board.sideToMove, pieces,
                                                           *weights, SelectiveKernel::Scalar));
                    differentScores += score != lastScore;
                    lastScore = score;
                }
            }
        }
    }
    EXPECT_GT(seen[chess::Normal], 2000);
    EXPECT_GT(seen[chess::Castling], 20);
    EXPECT_GT(seen[chess::EnPassant], 5);
    EXPECT_GT(seen[chess::Promotion], 20);
    EXPECT_GT(nullMoves, 50);
    EXPECT_GT(differentScores, 2000);  // the scores vary: the heads are used
    EXPECT_EQ(refreshes[0], 0);
    EXPECT_GT(refreshes[1], 100);
    EXPECT_GT(mirrorCrossings, 20);  // kings crossing between files d and e
}

}  // namespace
}  // namespace quillorn
