#include "search/selective_driver.h"

#include <algorithm>
#include <cstdlib>

#include "search/node_search.h"
#include "search/selective_search.h"
#include "search/tunables.h"

namespace quillorn {

SelectiveClock beginSelectiveSearch(Engine& engine) {
    SelectiveClock clock;
    SearchLimits& limits = engine.limits;
    if (limits.clockMs > 0 && limits.timeBudgetMs > 0) {
        // Part of the clock is kept back for the answer's way to the GUI and
        // for a machine that is slow to schedule us.
        const std::int32_t reserve = std::min(tuned(TimeReserveMs), limits.clockMs / 10);
        const std::int32_t usable = limits.clockMs - reserve;
        const std::int32_t hard =
            std::min(static_cast<std::int32_t>(static_cast<std::int64_t>(limits.timeBudgetMs) *
                                               tuned(TimeHardBudgets) / 100),
                     usable / tuned(TimeClockDivisor));
        clock.softMs = std::max(std::min(limits.timeBudgetMs, hard), 1);
        limits.timeBudgetMs = std::max(hard, clock.softMs);
    }
    return clock;
}

int selectiveIteration(ThreadState& thread, SearchDiagnostics& diag, int depth, int prevScore) {
    int delta = diag.windowCp;
    if (depth < 4 || std::abs(prevScore) >= MateThreshold - delta) {
        return selectiveSearch(thread, depth, -ScoreInfinity, ScoreInfinity, 0, false);
    }
    int alpha = prevScore - delta;
    int beta = prevScore + delta;
    diag.attempts += 1;
    while (true) {
        const int score = selectiveSearch(thread, depth, alpha, beta, 0, false);
        if (searchStopped(thread.engine)) return score;
        if (score > alpha && score < beta) return score;
        diag.retries += 1;
        if (score <= alpha) {
            diag.failLow += 1;
            beta = (alpha + beta) / 2;
            alpha = std::max(score - delta, -ScoreInfinity);
        } else {
            diag.failHigh += 1;
            beta = std::min(score + delta, static_cast<int>(ScoreInfinity));
        }
        delta += delta * tuned(AspirationGrowth) / 100;
        if (delta > tuned(AspirationLimit)) {
            alpha = -ScoreInfinity;
            beta = ScoreInfinity;
        }
    }
}

bool selectiveNextDepth(const Engine& engine, SelectiveClock& clock, int depth, int score,
                        int prevScore, bool bestMoveKept, std::int64_t elapsedMs) {
    if (std::abs(score) > MaxOrdinaryScore) {
        const int matePlies = MateScore - std::abs(score);
        const int mateMoves = engine.limits.mateMoves;
        // go mate N asks for any mate within N moves.
        if (mateMoves > 0 && score > 0 && (matePlies + 1) / 2 <= mateMoves) return false;
        // Deeper searches may still find a shorter mate.
        if (mateMoves == 0 && mateIsSettled(depth, score)) return false;
    }
    clock.stableCount = bestMoveKept ? clock.stableCount + 1 : 0;
    if (clock.softMs == 0) return true;
    int factor = tuned(TimeSoftBase) - tuned(TimeStablePerIteration) *
                                           std::min(clock.stableCount, tuned(TimeStableIterations));
    if (score < prevScore - tuned(TimeScoreDrop)) factor += tuned(TimeScoreDropBonus);
    return elapsedMs * 100 < static_cast<std::int64_t>(clock.softMs) * factor;
}

}  // namespace quillorn
