/*
 * Makes the volatility labels and turns them into training samples. labelPosition searches a
 * position to every depth and stores the scores; addVolatilitySamples later skips incomplete
 * records, computes volatilityTarget and splits the samples by game.
 */
#include "experiments/forecast/volatility_label.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/engine.h"
#include "search/driver.h"
#include "search/node_search.h"
#include "search/search_kind.h"
#include "tools/train/eval_samples.h"
#include "tools/train/position_selection.h"
#include "uci/commands.h"

namespace quillorn::train {

float volatilityTarget(const VolatilityRecord& record, int depth) {
    if (depth < FirstWindowedDepth) return 0.0f;
    const auto clipped = [&](int d) {
        return std::clamp<int>(record.scores[d - 1], -VolatilityScoreClip, VolatilityScoreClip);
    };
    double sum = 0;
    for (int d = FirstWindowedDepth; d <= depth; ++d) {
        // Clipping comes before the difference, so a change between two mate scores of the same
        // side counts as no move.
        sum += std::abs(clipped(d) - clipped(d - 1));
    }
    const double mean = sum / (depth - FirstWindowedDepth + 1);
    return static_cast<float>(std::log1p(mean / VolatilityUnitCp));
}

void addVolatilitySamples(const std::vector<VolatilityRecord>& records, int depth,
                          VolatilitySplit& split) {
    for (const VolatilityRecord& r : records) {
        // Capped at the array's end; a marker before `last` means that an iteration is missing.
        const auto last = r.scores + std::min(depth, MaxLabelDepth);
        if (std::find(r.scores, last, UnfinishedScore) != last) continue;
        (isHeldOutGame(r.position.game) ? split.validation : split.train)
            .push_back({r.position, volatilityTarget(r, depth)});
    }
}

std::uint64_t labelPosition(Engine& engine, const selfplay::PackedPosition& p, int depth,
                            VolatilityRecord& out) {
    std::istringstream command("fen " + fenOfRecord(p));
    positionCommand(engine, command);
    ucinewgameCommand(engine);
    engine.stopFlag.store(false);
    resetForSearch(engine, SearchLimits{}, ReferenceSearch);
    ThreadState& thread = engine.mainThread;
    buildAccumulator(thread.accumulators[0], thread.board);

    out.position = p;
    // Filled first, so that depths beyond the requested one keep the marker.
    std::fill(std::begin(out.scores), std::end(out.scores), UnfinishedScore);
    for (int d = 1; d <= std::min(depth, MaxLabelDepth); ++d) {
        // The window is fully open at each depth, so no score is cut off at a bound.
        out.scores[d - 1] = static_cast<std::int16_t>(
            searchNode(thread, d, -ScoreInfinity, ScoreInfinity, 0, true));
    }
    return thread.counters.nodes;
}

}  // namespace quillorn::train
