// The network's output head and the engine's static evaluation.
#pragma once

#include "chess/board.h"
#include "eval/accumulator.h"

namespace quillorn {

constexpr float OutputScale = 100.0f;
constexpr float ScoreClamp = 20000.0f;
constexpr int EndgamePieceCount = 14;  // fewer pieces than this: end-game sum

// The 384 network inputs for `colour`: its own perspective first, then the
// other one, every value clipped to [0, 1].
void clippedInput(const Accumulator& slot, int colour, float out[LatentSize]);

// Centipawns: clamps to +-20000, then rounds halves away from zero.
int roundScore(float v);

// Network output for `colour`, in centipawns.
int networkScore(const Accumulator& slot, int colour);
// The same with the portable dot product; always bit-identical to networkScore.
int networkScoreScalar(const Accumulator& slot, int colour);

// The phase-selected piece-square sum of a slot, from white's point of view.
int pieceSquareSum(const Accumulator& slot, const chess::Board& board);
// Static evaluation of `board` from its accumulator slot, from the side to
// move's point of view: the mean of the network score and the
// phase-selected piece-square sum.
int evaluate(const Accumulator& slot, const chess::Board& board);

}  // namespace quillorn
