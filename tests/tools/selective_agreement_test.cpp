// The engine's inference and the trainer's integer forward read the same
// block the same way, in every king layout: same feature rows, output bucket
// and arithmetic.
#include <gtest/gtest.h>

#include <random>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/selective_evaluate.h"
#include "tools/selective_block/random_block.h"
#include "tools/selfplay/training_record.h"
#include "tools/train/selective_integer.h"

namespace quillorn {
namespace {

TEST(SelectiveAgreement, EngineAndTrainerScoreRandomGamesAlike) {
    const RandomBlockLimits blockLimits[] = {{}, {505, SelectiveOutputWeightLimit, 1 << 30}};
    // One generator with a fixed seed supplies both the block seeds and the moves, so an extra
    // draw anywhere changes every later block and game.
    std::mt19937 rng(5);
    int compared = 0;
    for (const SelectiveKingLayout* kings : SelectiveKingLayouts) {
        for (const RandomBlockLimits& limits : blockLimits) {
            SCOPED_TRACE(kings->name);
            const std::vector<unsigned char> block = randomSelectiveBlock(rng(), limits, *kings);
            const auto engine = readSelectiveBlock(block);
            for (int game = 0; game < 6; ++game) {
                chess::Board board;
                for (int ply = 0; ply < 120; ++ply) {
                    // The accumulator is built from nothing at each position, so this test covers
                    // full builds and not updates carried from move to move.
                    SelectiveAccumulator slot;
                    buildSelectiveAccumulator(slot, board, *engine);
                    const int score = selectiveNetworkScore(slot, board, *engine);
                    const selfplay::PackedPosition packed =
                        selfplay::packPosition(board, 0, ply, true);
                    ASSERT_EQ(score, train::selectiveIntegerScore(*engine, packed))
                        << chess::toFen(board) << " ply " << ply;
                    ++compared;
                    chess::MoveList list;
                    generateLegalMoves(list, board);
                    // The final position has been compared by now; leaving here also keeps the
                    // modulo below from dividing by zero.
                    if (list.count == 0) break;
                    chess::makeMove(board, list.move(rng() % list.count));
                }
            }
        }
    }
    // One layout gives at most 2 x 6 x 120 = 1440 comparisons, so passing this floor takes more
    // than one layout and games that do not end at once.
    EXPECT_GT(compared, 1500);
}

}  // namespace
}  // namespace quillorn
