// The selective network's inputs for a self-play record: the feature row of
// every piece for each perspective, with that perspective's king bucket and
// mirroring, and the output bucket by the number of pieces.
#pragma once

#include "eval/selective_net_layout.h"
#include "tools/selfplay/training_record.h"

namespace quillorn::train {

constexpr int SelectiveRows = SelectiveInputBuckets * SelectiveFeatures;

struct SelectiveFeatureRows {
    int count = 0;
    int rows[2][32];  // by perspective: 0 white, 1 black
};

// The row of a piece on a square for perspective p whose own king stands on
// kingSquare (both in board coordinates, a1 = 0).
constexpr int selectiveRow(int perspective, int piece, int square, int kingSquare) {
    int flip = perspective == 0 ? 0 : 56;
    const int king = kingSquare ^ flip;
    if (SelectiveMirrored && king % 8 >= 4) flip ^= 7;
    const int bucket = SelectiveKingBucket[static_cast<unsigned>(kingSquare ^ flip)];
    const int own = perspective == 0 ? piece : (piece + 6) % 12;
    return bucket * SelectiveFeatures + own * 64 + (square ^ flip);
}

SelectiveFeatureRows selectiveFeatureRows(const selfplay::PackedPosition& p);

int selectiveOutputBucketOf(const selfplay::PackedPosition& p);

}  // namespace quillorn::train
