// Blocks of the selective search's network with random weights from a seed:
// the block a build embeds while no trained one exists, and the test
// fixtures that hold the vector and scalar inference to each other.
#pragma once

#include <cstdint>
#include <vector>

#include "eval/selective_net_layout.h"

namespace quillorn {

// Each value is uniform within its limit: feature weights and biases within
// +-feature, output weights within +-output (at most the layout's output
// weight limit), output biases within +-bias.
struct RandomBlockLimits {
    int feature = 48;
    int output = 8;
    std::int32_t bias = 20000;
};

// A whole block of the king layout `kings`, header included; the same bytes
// for the same seed.
std::vector<unsigned char> randomSelectiveBlock(
    std::uint64_t seed, RandomBlockLimits limits = {},
    const SelectiveKingLayout& kings = SelectiveFlatKings);

}  // namespace quillorn
