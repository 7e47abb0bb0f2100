#include "tools/train/eval_network.h"

#include <algorithm>
#include <random>

namespace quillorn::train {
namespace {

std::vector<float> clampedCopy(const std::vector<float>& block, std::size_t offset, std::size_t n,
                               ValueRange range) {
    std::vector<float> out(block.begin() + static_cast<std::ptrdiff_t>(offset),
                           block.begin() + static_cast<std::ptrdiff_t>(offset + n));
    for (float& v : out) v = std::clamp(v, range.lo, range.hi);
    return out;
}

}  // namespace

EvalNetwork randomNetwork(std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> feature(-0.1f, 0.1f);
    std::uniform_real_distribution<float> head(-0.2f, 0.2f);
    EvalNetwork network{std::vector<float>(FeatureCount * HiddenSize),
                        std::vector<float>(HiddenSize, 0.5f), std::vector<float>(LatentSize)};
    for (float& w : network.featureWeights) w = feature(rng);
    for (float& w : network.outputWeights) w = head(rng);
    return network;
}

EvalNetwork networkFromBlock(const std::vector<float>& block) {
    return {clampedCopy(block, FeatureWeightsOffset, FeatureCount * HiddenSize, FeatureWeightRange),
            clampedCopy(block, FeatureBiasOffset, HiddenSize, FeatureBiasRange),
            clampedCopy(block, OutputWeightsOffset, LatentSize, OutputWeightRange)};
}

std::vector<float> blockFromNetwork(const EvalNetwork& network) {
    std::vector<float> block(ModelFloats, 0.0f);
    std::copy(network.featureWeights.begin(), network.featureWeights.end(),
              block.begin() + FeatureWeightsOffset);
    for (int row = 0; row < FeatureCount; ++row) {
        float* first = block.data() + FeatureWeightsOffset + row * HiddenSize;
        if (std::all_of(first, first + HiddenSize, [](float v) { return v == 0.0f; })) {
            first[0] = 1e-6f;
        }
    }
    std::copy(network.featureBias.begin(), network.featureBias.end(),
              block.begin() + FeatureBiasOffset);
    std::copy(network.outputWeights.begin(), network.outputWeights.end(),
              block.begin() + OutputWeightsOffset);
    for (int c = 0; c < ConceptCount; ++c) {
        block[conceptHeadOffset(c, 0) + FirstConceptUnit + c] = 1.0f;
        block[conceptHeadOffset(c, 1) + HiddenSize + FirstConceptUnit + c] = 1.0f;
    }
    block[OutputBiasOffset] = FixedOutputBias;
    return block;
}

}  // namespace quillorn::train
