// UCI_LimitStrength: how a chosen UCI_Elo becomes a weaker search. A weaker
// level searches fewer nodes (shallower) and, below the top levels, picks at
// random among the root moves that score close to the best, more loosely the
// lower the level, so that it plays like a weaker player rather than a
// strong one that blunders now and then.
#pragma once

#include <cstdint>
#include <vector>

#include "search/search_engine.h"

namespace quillorn {

constexpr int MinimumElo = 1320;
// Full strength, as measured against Stockfish 15.1's levels at 10+0.1
// (docs/results/engine.md).
constexpr int MaximumElo = 2550;

struct StrengthPlan {
    bool active = false;      // UCI_LimitStrength is on
    std::uint64_t nodes = 0;  // the node limit for each move, every thread counted
    int lines = 1;            // root lines searched to choose among
    int temperatureCp = 0;    // how far below the best a choice may fall, in centipawns
    bool selective = false;   // the selective search, one line, no random choice
};

// The plan for a level (clamped to MinimumElo..MaximumElo).
StrengthPlan strengthPlan(int elo);

// Which of the root lines (best first, with their scores) to play: line k
// with a weight of exp(-(best - score_k) / temperature) among the lines
// within three temperatures of the best; always the best when a mate or a
// table result is in sight. `random` is the engine's generator state.
std::size_t chooseLine(const std::vector<int>& scores, int temperatureCp, std::uint64_t& random);

}  // namespace quillorn
