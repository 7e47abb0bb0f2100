// The recursive fail-soft principal-variation search with quiescence.
#pragma once

#include "search/search_engine.h"

namespace quillorn {

constexpr int ScoreInfinity = 31000;
constexpr int MateScore = 30000;
constexpr int MateThreshold = 29908;
constexpr int MaxOrdinaryScore = MateThreshold - 1;

// Whether a mate score found by a search of `depth` can be trusted to be the
// shortest mate. Reductions and pruning can hide a shorter mate for several
// plies beyond its length, so not before twice its length and a few plies.
constexpr bool mateIsSettled(int depth, int score) {
    const int matePlies = MateScore - (score < 0 ? -score : score);
    return depth >= 2 * matePlies + 4;
}

inline bool searchStopped(const SearchEngine& engine) {
    return engine.stopFlag.load(std::memory_order_relaxed);
}

// Scores are from the side to move's point of view. Returns 0 whenever the
// search is out of budget; callers test stopFlag after every child. The
// thread searches its own board copy with its own tables.
int searchNode(ThreadState& thread, int depth, int alpha, int beta, int ply, bool allowNull);

}  // namespace quillorn
