/*
 * Runs samples through forwardEval to check a network in two ways. One sets the trainer's
 * evaluation beside the engine's for the same position and keeps the largest gap; the other
 * gathers running sums per concept unit and turns them into a correlation and a mean error.
 * Neither changes the network.
 */
#include "tools/train/network_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "eval/evaluate.h"
#include "tools/train/eval_trainer.h"

namespace quillorn::train {

EngineAgreement compareWithEngine(const EvalNetwork& network,
                                  const std::vector<EvalSample>& samples, int maxPositions) {
    EngineAgreement agreement;
    chess::Board board;
    Accumulator slot;
    EvalForward f;
    for (const EvalSample& sample : samples) {
        if (agreement.positions >= maxPositions) break;
        selfplay::unpackToBoard(sample.position, board);
        buildAccumulator(slot, board);
        forwardEval(network, sample, f);
        // Truncation goes toward zero: 12.9 becomes 12 and -12.9 becomes -12.
        const int trainer = static_cast<int>(std::trunc(f.eval));
        agreement.maxDifferenceCp =
            std::max(agreement.maxDifferenceCp, std::abs(trainer - evaluate(slot, board)));
        ++agreement.positions;
    }
    return agreement;
}

ConceptTracking measureConceptTracking(const EvalNetwork& network,
                                       const std::vector<EvalSample>& samples) {
    struct Sums {
        double x = 0, y = 0, xx = 0, yy = 0, xy = 0, abs = 0;
    };
    std::array<Sums, ConceptCount> sums{};
    EvalForward f;
    for (const EvalSample& sample : samples) {
        forwardEval(network, sample, f);
        for (int colour = 0; colour < 2; ++colour) {
            for (int c = 0; c < ConceptCount; ++c) {
                const double x =
                    std::clamp(f.accumulator[colour][FirstConceptUnit + c], 0.0f, 1.0f);
                // Dividing by 255 puts the target on the readout's 0 to 1 scale, so 51 becomes
                // 0.2.
                const double y = sample.concepts[colour][c] / 255.0;
                Sums& s = sums[c];
                s.x += x;
                s.y += y;
                s.xx += x * x;
                s.yy += y * y;
                s.xy += x * y;
                s.abs += std::abs(x - y);
            }
        }
    }
    ConceptTracking tracking{};
    // Each sample adds one pair per colour, so 100 samples give n = 200. The floor of one sample
    // keeps an empty set from dividing by zero.
    const double n = 2.0 * static_cast<double>(std::max<std::size_t>(samples.size(), 1));
    for (int c = 0; c < ConceptCount; ++c) {
        const Sums& s = sums[c];
        const double cov = s.xy / n - (s.x / n) * (s.y / n);
        const double vx = s.xx / n - (s.x / n) * (s.x / n);
        const double vy = s.yy / n - (s.y / n) * (s.y / n);
        // A constant readout or target has no variance and so no defined correlation; it reports
        // 0.
        tracking.correlation[c] = vx > 0 && vy > 0 ? cov / std::sqrt(vx * vy) : 0.0;
        // A mean error of 0.05 is reported as 2 for unit 0 and as 5 for the others.
        tracking.meanAbsError[c] = s.abs / n * (c == 0 ? 40.0 : 100.0);
    }
    return tracking;
}

}  // namespace quillorn::train
