/*
 * Runs the evaluation network over the positions on several threads and turns each evaluation into
 * an expected score. Each thread works through its own slice and writes by position index, so
 * targets[i] belongs to positions[i] whatever the thread count.
 */
#include "tools/train/selective_teacher.h"

#include "tools/train/eval_trainer.h"
#include "tools/train/parallel.h"

namespace quillorn::train {

std::vector<float> teacherTargets(const EvalNetwork& network,
                                  const std::vector<selfplay::PackedPosition>& positions,
                                  const TargetSettings& settings, int threads) {
    std::vector<float> targets(positions.size());
    runThreads(threads, [&](int t) {
        const Slice slice = sliceOf(positions.size(), t, threads);
        EvalForward f;
        for (std::size_t i = slice.begin; i < slice.end; ++i) {
            forwardEval(network, makeEvalSample(positions[i], settings), f);
            targets[i] = sigmoid(f.eval / settings.scale);
        }
    });
    return targets;
}

}  // namespace quillorn::train
