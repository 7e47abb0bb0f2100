// The clock rules of both searches: the budget a go line's clock words give,
// the hard limit at which the node searches' budget test stops them, and
// whether the driver starts another depth.
#pragma once

#include <cstdint>

#include "search/search_engine.h"

namespace quillorn {

// The clock words of a go line, for the side to move.
struct GoClock {
    std::int64_t remaining = 0;  // wtime or btime, at least 1 when given; 0 = not given
    std::int64_t increment = 0;
    std::int64_t movesToGo = 0;  // 0 = not given
    bool moveTimeGiven = false;
    std::int64_t moveTime = 0;
};

// Sets limits.timeBudgetMs from the clock words, the Move Overhead taken off
// first: a movetime is used whole; a clock gives a thirtieth of the time left
// plus half the increment, at most a third of the time left (with movestogo,
// the time left shared among the moves left and one more, never among more
// than 30, at most half of it). A clock budget also sets limits.clockMs.
void setTimeBudget(SearchLimits& limits, const GoClock& clock, int moveOverheadMs);

struct TimeManager;
struct DepthResult;

// How one search spends its clock: the limits it sets as the search starts,
// and whether a completed depth leaves time for another. One rule per node
// search, chosen with it.
struct TimeRule {
    void (*start)(SearchEngine& engine, TimeManager& time, std::uint32_t legalRootMoves);
    bool (*timeLeft)(const SearchEngine& engine, TimeManager& time, const DepthResult& result,
                     std::int64_t elapsedMs);
};

// The reference rule stops at its budget, and deepens while less than 50-80%
// of a clock budget is used, less the longer the best move and score stay.
extern const TimeRule ReferenceTimeRule;
// The selective rule lets a budget from the clock stretch to three times
// itself when the search is unsettled, but never past a fifth of the clock
// left after a small reserve; a movetime budget is used to the end, and a
// clock budget with one legal move at the root only to a short search. Its
// soft limit is scaled by how steady the best move has been, by a drop of
// the score and by the share of the depth's nodes its best move took.
extern const TimeRule SelectiveTimeRule;

// The time rule of one search, kept by the driver from depth to depth.
struct TimeManager {
    const TimeRule* rule = &ReferenceTimeRule;
    // The selective rule: no new depth once this much time (scaled) is used;
    // 0 = none (a movetime budget, or no budget).
    std::int32_t softMs = 0;
    int stableCount = 0;
    // The selective rule with a clock: the root has only one legal move.
    bool singleReply = false;
};

// What a completed depth tells the time rule.
struct DepthResult {
    int depth = 0;
    int score = 0;              // its best score
    int prevScore = 0;          // the score of the depth before, 0 at depth 1
    bool bestMoveKept = false;  // the same best move as the depth before (never at depth 1)
    // The selective search: the permille of the depth's nodes spent below
    // its best move.
    int bestMoveNodeShare = 0;
};

// Called as a search starts, before its helpers: sets engine.hardLimitMs,
// which the node searches' budget test reads, to the budget, and lets the
// rule change it.
TimeManager startTimeManager(SearchEngine& engine, const TimeRule& rule,
                             std::uint32_t legalRootMoves);

// Whether the driver starts the next depth: never after a mate that ends the
// search (the shortest one once settled, or one within go mate N), always
// under go infinite; otherwise as the rule says from the time used so far.
bool startAnotherDepth(const SearchEngine& engine, TimeManager& time, const DepthResult& result,
                       std::int64_t elapsedMs);

}  // namespace quillorn
