// The trainable part of the evaluation network and its conversion to and
// from the ModelWeights block. outputBias and the concept heads are fixed:
// every written block carries the same telling values.
#pragma once

#include <cstdint>
#include <vector>

#include "eval/weight_layout.h"
#include "tools/train/adam.h"

namespace quillorn::train {

constexpr float FixedOutputBias = 0.20890886f;

constexpr ValueRange FeatureWeightRange{-4.42f, 5.42f};
constexpr ValueRange FeatureBiasRange{-1.50f, 0.99f};
constexpr ValueRange OutputWeightRange{-7.79f, 4.78f};

struct EvalNetwork {
    std::vector<float> featureWeights;  // FeatureCount x HiddenSize
    std::vector<float> featureBias;     // HiddenSize
    std::vector<float> outputWeights;   // LatentSize
};

// A fresh start: small random feature and output weights, biases at 0.5 so
// that every unit begins inside the clip range.
EvalNetwork randomNetwork(std::uint64_t seed);
// Values outside the ranges are clamped into them.
EvalNetwork networkFromBlock(const std::vector<float>& block);
// The full block: trained tensors, one-hot concept heads, zero concept
// biases, the fixed output bias; an all-zero feature row gets a tiny weight.
std::vector<float> blockFromNetwork(const EvalNetwork& network);

}  // namespace quillorn::train
