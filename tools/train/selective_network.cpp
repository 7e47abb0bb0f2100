#include "tools/train/selective_network.h"

#include <algorithm>
#include <random>

namespace quillorn::train {

SelectiveNetwork randomSelectiveNetwork(std::uint64_t seed, const SelectiveKingLayout& kings) {
    std::mt19937_64 rng(seed);
    // About 30 rows per sum: a spread of 0.1 each gives sums spread about 0.5.
    std::uniform_real_distribution<float> feature(-0.17f, 0.17f);
    std::uniform_real_distribution<float> output(-0.07f, 0.07f);
    SelectiveNetwork network(kings);
    for (float& w : network.featureWeights) w = feature(rng);
    std::fill(network.featureBias.begin(), network.featureBias.end(), 0.25f);
    for (float& w : network.outputWeights) w = output(rng);
    return network;
}

SelectiveNetwork spreadOverKingBuckets(const SelectiveNetwork& network,
                                       const SelectiveKingLayout& kings) {
    SelectiveNetwork spread(kings);
    const std::size_t rows = selectiveRowsOf(*network.layout) * SelectiveHidden;
    for (std::size_t at = 0; at < spread.featureWeights.size(); at += rows) {
        std::copy_n(network.featureWeights.begin(), rows, spread.featureWeights.begin() + at);
    }
    spread.featureBias = network.featureBias;
    spread.outputWeights = network.outputWeights;
    spread.outputBias = network.outputBias;
    return spread;
}

}  // namespace quillorn::train
