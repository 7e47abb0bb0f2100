// The selective network's output layer: squared clipped activations of both
// perspectives, side to move first, into the head of the output bucket that
// the number of pieces picks.
#pragma once

#include <cstdint>

#include "chess/board.h"
#include "eval/selective_accumulator.h"

namespace quillorn {

// The output sum as the network's centipawns for the side to move: the
// integer divisions truncate toward zero, as the trainer's reader of the
// block does.
constexpr int selectiveCentipawns(std::uint32_t sum, std::int32_t outputBias) {
    const std::int64_t scaled =
        static_cast<std::int64_t>(static_cast<std::int32_t>(sum) / SelectiveQA) + outputBias;
    return static_cast<int>(scaled * SelectiveScale / (SelectiveQA * SelectiveQB));
}

// The network's score of a slot for `side` to move with `pieces` pieces on
// the board (kings included), in centipawns, unclamped.
int selectiveNetworkScore(const SelectiveAccumulator& slot, int side, int pieces,
                          const SelectiveWeights& weights,
                          SelectiveKernel kernel = SelectiveKernel::Vector);

inline int selectiveNetworkScore(const SelectiveAccumulator& slot, const chess::Board& board,
                                 const SelectiveWeights& weights) {
    return selectiveNetworkScore(slot, board.sideToMove, chess::popCount(board.occupied()),
                                 weights);
}

}  // namespace quillorn
