/*
 * Scores a position with the quantized weights in integer arithmetic. It sums the feature rows
 * into one accumulator per perspective, clips and squares each unit, weighs the side to move's
 * half before the other, and scales the total to centipawns. The order of multiplications and
 * divisions decides the rounding, so it is part of the result.
 */
#include "tools/train/selective_integer.h"

#include <algorithm>

#include "tools/train/selective_features.h"

namespace quillorn::train {

int selectiveIntegerScore(const SelectiveWeights& weights, const selfplay::PackedPosition& p) {
    const SelectiveFeatureRows features = selectiveFeatureRows(p, *weights.layout);
    std::int16_t acc[2][SelectiveHidden];
    for (int perspective = 0; perspective < 2; ++perspective) {
        std::copy_n(weights.featureBias.data(), SelectiveHidden, acc[perspective]);
        for (int f = 0; f < features.count; ++f) {
            const std::int16_t* row =
                weights.featureWeights.data() +
                static_cast<std::size_t>(features.rows[perspective][f]) * SelectiveHidden;
            for (int i = 0; i < SelectiveHidden; ++i) {
                acc[perspective][i] = static_cast<std::int16_t>(acc[perspective][i] + row[i]);
            }
        }
    }
    const int bucket = selectiveOutputBucketOf(p);
    const int us = selfplay::sideToMoveOf(p);
    const std::int16_t* w =
        weights.outputWeights.data() + static_cast<std::size_t>(bucket) * 2 * SelectiveHidden;
    // 32-bit sums wrap as the engine's SIMD lanes do.
    std::uint32_t sum = 0;
    for (int half = 0; half < 2; ++half) {
        const std::int16_t* a = acc[half == 0 ? us : us ^ 1];
        for (int i = 0; i < SelectiveHidden; ++i) {
            const int c = std::clamp<int>(a[i], 0, SelectiveQA);
            // The product is narrowed to 16 bits before the second factor c, so c * w must fit in
            // int16 for the term to equal c * c * w.
            const auto cw = static_cast<std::int16_t>(c * w[half * SelectiveHidden + i]);
            sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(cw) * c);
        }
    }
    // The sum carries QA twice and QB once; dividing by QA brings it to the bias's scale of QA *
    // QB. Both divisions truncate toward zero.
    const std::int64_t out =
        static_cast<std::int64_t>(static_cast<std::int32_t>(sum) / SelectiveQA) +
        weights.outputBias[static_cast<std::size_t>(bucket)];
    return static_cast<int>(out * SelectiveScale / (SelectiveQA * SelectiveQB));
}

}  // namespace quillorn::train
