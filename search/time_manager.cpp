#include "search/time_manager.h"

#include <algorithm>
#include <cstdlib>

#include "search/node_search.h"
#include "search/tunables.h"

namespace quillorn {
namespace {

// Milliseconds for this move from the side's clock (see setTimeBudget).
std::int64_t clockBudget(std::int64_t remaining, std::int64_t increment, std::int64_t movesToGo) {
    std::int64_t budget;
    if (movesToGo > 0) {
        budget = remaining / std::min<std::int64_t>(movesToGo + 1, 30) + increment / 2;
        budget = std::min(budget, remaining / 2);
    } else {
        budget = remaining / 30 + increment / 2;
        budget = std::min(budget, remaining / 3);
    }
    return std::max<std::int64_t>(budget, 1);
}

// Whether the best score of a completed depth ends the search: a mate once
// it is settled as the shortest, or with go mate N a mate in at most N moves
// for the side to move.
bool mateEndsSearch(int depth, int score, int mateMoves) {
    if (mateMoves == 0) return std::abs(score) > MaxOrdinaryScore && mateIsSettled(depth, score);
    return score >= MateThreshold && (MateScore + 1 - score) / 2 <= mateMoves;
}

// The reference rule: the percent of a clock budget after which no new depth
// starts. Short budgets stop at half; an unsettled search goes on to 80%; a
// best move kept with a score within 49 cp stops at 65%, from the third such
// depth on at 45%.
int referenceTimeFactor(const SearchEngine& engine, TimeManager& time, const DepthResult& result) {
    if (engine.limits.timeBudgetMs < 500) return 50;
    const bool stable = result.bestMoveKept && std::abs(result.prevScore - result.score) <= 49;
    if (!stable) {
        time.stableCount = 0;
        return 80;
    }
    const int factor = time.stableCount <= 1 ? 65 : 45;
    time.stableCount += 1;
    return factor;
}

// A movetime budget is used to its end: the budget test in the node search
// ends that search.
bool referenceTimeLeft(const SearchEngine& engine, TimeManager& time, const DepthResult& result,
                       std::int64_t elapsedMs) {
    const int factor = referenceTimeFactor(engine, time, result);
    const std::int64_t budget = engine.limits.timeBudgetMs;
    const bool movetime = engine.limits.clockMs == 0;
    return budget == 0 || movetime || elapsedMs * 100 < budget * factor;
}

bool selectiveTimeLeft(const SearchEngine&, TimeManager& time, const DepthResult& result,
                       std::int64_t elapsedMs) {
    time.stableCount = result.bestMoveKept ? time.stableCount + 1 : 0;
    if (time.softMs == 0) return true;
    if (time.singleReply && result.depth >= tuned(SingleReplyDepth)) return false;
    int factor = tuned(TimeSoftBase) - tuned(TimeStablePerIteration) *
                                           std::min(time.stableCount, tuned(TimeStableIterations));
    if (result.score < result.prevScore - tuned(TimeScoreDrop)) factor += tuned(TimeScoreDropBonus);
    // A best move that took most of the depth's nodes has no close rival:
    // stop sooner; one that took few has, and deserves more time.
    factor =
        factor *
        (tuned(TimeNodeShareBase) - tuned(TimeNodeShareSlope) * result.bestMoveNodeShare / 1000) /
        100;
    return elapsedMs * 100 < static_cast<std::int64_t>(time.softMs) * factor;
}

// The reference rule stops at the budget itself.
void stopAtBudget(SearchEngine&, TimeManager&, std::uint32_t) {}

void selectiveClockLimits(SearchEngine& engine, TimeManager& time, std::uint32_t legalRootMoves) {
    const SearchLimits& limits = engine.limits;
    if (limits.clockMs <= 0 || limits.timeBudgetMs <= 0) return;
    // Part of the clock is kept back for the answer's way to the GUI and for
    // a machine that is slow to schedule us.
    const std::int32_t reserve = std::min(tuned(TimeReserveMs), limits.clockMs / 10);
    const std::int32_t usable = limits.clockMs - reserve;
    const std::int32_t hard =
        std::min(static_cast<std::int32_t>(static_cast<std::int64_t>(limits.timeBudgetMs) *
                                           tuned(TimeHardBudgets) / 100),
                 usable / tuned(TimeClockDivisor));
    time.softMs = std::max(std::min(limits.timeBudgetMs, hard), 1);
    engine.hardLimitMs = std::max(hard, time.softMs);
    time.singleReply = legalRootMoves == 1;
}

}  // namespace

const TimeRule ReferenceTimeRule{stopAtBudget, referenceTimeLeft};
const TimeRule SelectiveTimeRule{selectiveClockLimits, selectiveTimeLeft};

void setTimeBudget(SearchLimits& limits, const GoClock& clock, int moveOverheadMs) {
    if (clock.moveTimeGiven) {
        // 2 ms of a movetime are kept for the answer's way to the GUI.
        const std::int64_t moveTime = std::max<std::int64_t>(clock.moveTime - 2, 1);
        limits.timeBudgetMs =
            static_cast<std::int32_t>(std::max<std::int64_t>(moveTime - moveOverheadMs, 1));
    } else if (clock.remaining != 0) {
        const std::int64_t left = std::max<std::int64_t>(clock.remaining - moveOverheadMs, 1);
        limits.timeBudgetMs =
            static_cast<std::int32_t>(clockBudget(left, clock.increment, clock.movesToGo));
        limits.clockMs = static_cast<std::int32_t>(left);
    }
}

TimeManager startTimeManager(SearchEngine& engine, const TimeRule& rule,
                             std::uint32_t legalRootMoves) {
    TimeManager time;
    time.rule = &rule;
    engine.hardLimitMs = engine.limits.timeBudgetMs;
    rule.start(engine, time, legalRootMoves);
    return time;
}

bool startAnotherDepth(const SearchEngine& engine, TimeManager& time, const DepthResult& result,
                       std::int64_t elapsedMs) {
    // go infinite deepens until the stop, through any mate.
    if (engine.limits.infinite) return true;
    if (mateEndsSearch(result.depth, result.score, engine.limits.mateMoves)) return false;
    return time.rule->timeLeft(engine, time, result, elapsedMs);
}

}  // namespace quillorn
