/*
 * Builds networks for training to start from: one filled from a seeded generator, or one made by
 * copying a single-bucket network's feature rows into each king bucket of another layout. The
 * biases and output weights have no king bucket, so the second takes them over unchanged.
 */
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
    // Both weight tensors draw from one generator, so swapping the loops would change the network
    // a seed gives.
    for (float& w : network.featureWeights) w = feature(rng);
    std::fill(network.featureBias.begin(), network.featureBias.end(), 0.25f);
    for (float& w : network.outputWeights) w = output(rng);
    return network;
}

SelectiveNetwork spreadOverKingBuckets(const SelectiveNetwork& network,
                                       const SelectiveKingLayout& kings) {
    SelectiveNetwork spread(kings);
    const int mirror = kings.mirrored ? 7 : 0;
    constexpr std::size_t H = SelectiveHidden;
    for (int bucket = 0; bucket < kings.buckets; ++bucket) {
        for (int row = 0; row < SelectiveFeatures; ++row) {
            // The low six bits are the square and the rest selects a block of 64 rows: with mirror
            // 7, row 70 (64 + 6) takes source row 65 (64 + 1).
            const int source = (row & ~63) | ((row & 63) ^ mirror);
            std::copy_n(network.featureWeights.begin() + static_cast<std::ptrdiff_t>(source * H), H,
                        spread.featureWeights.begin() +
                            static_cast<std::ptrdiff_t>((bucket * SelectiveFeatures + row) * H));
        }
    }
    spread.featureBias = network.featureBias;
    spread.outputWeights = network.outputWeights;
    spread.outputBias = network.outputBias;
    return spread;
}

}  // namespace quillorn::train
