// The selective network's score from its block's integers, step by step as
// the engine computes it, so the trainer sees what quantizing costs.
#pragma once

#include "eval/selective_net.h"
#include "tools/selfplay/training_record.h"

namespace quillorn::train {

// Centipawns from the side to move's view.
int selectiveIntegerScore(const SelectiveWeights& weights, const selfplay::PackedPosition& p);

}  // namespace quillorn::train
