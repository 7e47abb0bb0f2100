#include "search/selective_driver.h"

#include <algorithm>
#include <cstdlib>

#include "search/node_search.h"
#include "search/selective_search.h"
#include "search/tunables.h"

namespace quillorn {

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

}  // namespace quillorn
