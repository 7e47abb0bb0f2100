// The evaluation network as a teacher of the selective one: its expected
// score of each training position, which the selective trainer can blend
// into the target. A network trained on far more games than one generation
// holds gives smoother targets than that generation's own labels.
#pragma once

#include <vector>

#include "tools/train/eval_network.h"
#include "tools/train/eval_samples.h"

namespace quillorn::train {

// sigmoid(eval / settings.scale) of each position, eval being the network's
// evaluation (its output and piece-square term) for the side to move.
std::vector<float> teacherTargets(const EvalNetwork& network,
                                  const std::vector<selfplay::PackedPosition>& positions,
                                  const TargetSettings& settings, int threads);

}  // namespace quillorn::train
