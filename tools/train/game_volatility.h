// Volatility labels that cost no search: how far a self-play game's own
// searched score moves over the moves that follow a position. Every record
// of a game is in its file, in order, each with the score of a 10,000-node
// search, so the game itself says how much its score was about to change.
#pragma once

#include <vector>

#include "tools/selfplay/training_record.h"
#include "tools/train/volatility_head.h"

namespace quillorn::train {

struct GameVolatility {
    int moves = 4;          // K: the target looks 2K plies ahead
    bool everyPly = false;  // false: only the plies with the same side to move
};

// log(1 + m / 16), m the mean of |s(t + j) - s(t)| over j = 2, 4, ..., 2K
// (every ply: j = 1 .. 2K, the other side's scores negated), every score
// clipped to +-1000 cp. `game` points at the record of ply t, with at least
// 2K records of the same game after it.
float gameVolatilityTarget(const selfplay::PackedPosition* game, const GameVolatility& settings);

// A sample for each quiet record followed by 2K plies of its own game
// (consecutive records, same game id, consecutive plies), held out by game
// as the evaluation's samples are.
void addGameVolatilitySamples(const std::vector<selfplay::PackedPosition>& records,
                              const GameVolatility& settings, VolatilitySplit& split);

}  // namespace quillorn::train
