// The selective network in floats, as it trains: accumulator units where 1.0
// is the integer QA, output weights where 1.0 is QB, output in units of
// SelectiveScale centipawns. Every value stays inside the range its integer
// form can hold.
#pragma once

#include <cstdint>
#include <vector>

#include "eval/selective_net_layout.h"
#include "tools/train/adam.h"
#include "tools/train/selective_features.h"

namespace quillorn::train {

// The feature rows of a layout: 768 per king bucket.
inline std::size_t selectiveRowsOf(const SelectiveKingLayout& layout) {
    return static_cast<std::size_t>(layout.buckets) * SelectiveFeatures;
}

struct SelectiveNetwork {
    const SelectiveKingLayout* layout;
    std::vector<float> featureWeights;  // [selectiveRowsOf(layout)][SelectiveHidden]
    std::vector<float> featureBias;     // [SelectiveHidden]
    std::vector<float> outputWeights;   // [SelectiveOutputBuckets][2 * SelectiveHidden]
    std::vector<float> outputBias;      // [SelectiveOutputBuckets]

    explicit SelectiveNetwork(const SelectiveKingLayout& kings = SelectiveFlatKings)
        : layout(&kings),
          featureWeights(selectiveRowsOf(kings) * SelectiveHidden),
          featureBias(SelectiveHidden),
          outputWeights(static_cast<std::size_t>(SelectiveOutputBuckets) * 2 * SelectiveHidden),
          outputBias(SelectiveOutputBuckets) {}
};

// Adam's moments of each of the network's tensors, and the steps taken.
struct SelectiveOptimizer {
    AdamMoments featureWeights;
    AdamMoments featureBias{SelectiveHidden};
    AdamMoments outputWeights{std::size_t{SelectiveOutputBuckets} * 2 * SelectiveHidden};
    AdamMoments outputBias{SelectiveOutputBuckets};
    long step = 0;

    explicit SelectiveOptimizer(const SelectiveKingLayout& kings = SelectiveFlatKings)
        : featureWeights(selectiveRowsOf(kings) * SelectiveHidden) {}
};

// A position's feature sums stay within int16 with 32 pieces and the bias at
// this bound (33 * 505 < 32767 after scaling by QA).
constexpr ValueRange SelectiveFeatureRange{-1.98f, 1.98f};
constexpr ValueRange SelectiveOutputWeightRange{
    -static_cast<float>(SelectiveOutputWeightLimit) / SelectiveQB,
    static_cast<float>(SelectiveOutputWeightLimit) / SelectiveQB};
// Far beyond any score, well inside int32 once scaled by QA * QB.
constexpr ValueRange SelectiveOutputBiasRange{-1000.0f, 1000.0f};

// Small random feature weights, a positive bias so that most units start
// inside the clip, small random output weights.
SelectiveNetwork randomSelectiveNetwork(std::uint64_t seed,
                                        const SelectiveKingLayout& kings = SelectiveFlatKings);

// A network of one king bucket spread over the buckets of `kings`: the start
// of a bucketed network from a trained one. Each bucket of a mirrored layout
// holds the rows of the mirrored squares, so that a perspective whose king
// stands on files e-h, as it mostly does (at home or castled short), scores
// exactly as the one-bucket network; a king on files a-d sees the mirror
// image. (Averaging a row with its mirror image scores far worse.)
SelectiveNetwork spreadOverKingBuckets(const SelectiveNetwork& network,
                                       const SelectiveKingLayout& kings);

}  // namespace quillorn::train
