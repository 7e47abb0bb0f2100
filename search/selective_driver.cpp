#include "search/selective_driver.h"

#include <algorithm>
#include <cstdlib>

#include "search/node_search.h"
#include "search/selective_search.h"
#include "search/selective_tables.h"
#include "search/tunables.h"

namespace quillorn {

int selectiveIteration(ThreadState& thread, SearchDiagnostics& diag, int depth, int prevScore) {
    thread.selective->rootNodes.fill(0);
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

int rootNodeShare(const ThreadState& thread, chess::Move move, std::uint64_t depthNodes) {
    if (depthNodes == 0 || move == chess::NoMove) return 0;
    const std::uint64_t nodes =
        thread.selective->rootNodes[chess::moveFrom(move) * 64 + chess::moveTo(move)];
    return static_cast<int>(std::min<std::uint64_t>(nodes * 1000 / depthNodes, 1000));
}

}  // namespace quillorn
