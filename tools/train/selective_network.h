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

struct SelectiveNetwork {
    std::vector<float> featureWeights;  // [SelectiveRows][SelectiveHidden]
    std::vector<float> featureBias;     // [SelectiveHidden]
    std::vector<float> outputWeights;   // [SelectiveOutputBuckets][2 * SelectiveHidden]
    std::vector<float> outputBias;      // [SelectiveOutputBuckets]

    SelectiveNetwork()
        : featureWeights(static_cast<std::size_t>(SelectiveRows) * SelectiveHidden),
          featureBias(SelectiveHidden),
          outputWeights(static_cast<std::size_t>(SelectiveOutputBuckets) * 2 * SelectiveHidden),
          outputBias(SelectiveOutputBuckets) {}
};

// Adam's moments of each of the network's tensors, and the steps taken.
struct SelectiveOptimizer {
    AdamMoments featureWeights{std::size_t{SelectiveRows} * SelectiveHidden};
    AdamMoments featureBias{SelectiveHidden};
    AdamMoments outputWeights{std::size_t{SelectiveOutputBuckets} * 2 * SelectiveHidden};
    AdamMoments outputBias{SelectiveOutputBuckets};
    long step = 0;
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
SelectiveNetwork randomSelectiveNetwork(std::uint64_t seed);

}  // namespace quillorn::train
