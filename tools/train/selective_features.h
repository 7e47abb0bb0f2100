// The selective network's inputs for a self-play record: the feature row of
// every piece for each perspective, with that perspective's king bucket and
// mirroring, and the output bucket by the number of pieces.
#pragma once

#include "eval/selective_net.h"
#include "tools/selfplay/training_record.h"

namespace quillorn::train {

struct SelectiveFeatureRows {
    int count = 0;
    int rows[2][32];  // by perspective: 0 white, 1 black
};

SelectiveFeatureRows selectiveFeatureRows(const selfplay::PackedPosition& p,
                                          const SelectiveKingLayout& kings);

int selectiveOutputBucketOf(const selfplay::PackedPosition& p);

}  // namespace quillorn::train
