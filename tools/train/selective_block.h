// The selective network's block, the bytes the engine reads: the float
// network rounded into its integer scales, read back, and kept as files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/train/selective_network.h"

namespace quillorn::train {

// The block's integers, unpacked.
struct SelectiveIntegerNetwork {
    std::vector<std::int16_t> featureWeights;  // [SelectiveRows][SelectiveHidden]
    std::vector<std::int16_t> featureBias;
    std::vector<std::int16_t> outputWeights;  // [SelectiveOutputBuckets][2 * SelectiveHidden]
    std::vector<std::int32_t> outputBias;
};

// SelectiveBlockBytes bytes: the header of this build's layout, then every
// value rounded to its integer scale (output weights clamped to the limit).
std::vector<std::uint8_t> quantizeSelective(const SelectiveNetwork& network);

// Throws std::runtime_error unless `block` is SelectiveBlockBytes long and its
// header matches this build's layout.
SelectiveIntegerNetwork unpackSelectiveBlock(const std::vector<std::uint8_t>& block);
// The block's values back in float units, to go on training from a block.
SelectiveNetwork dequantizeSelective(const SelectiveIntegerNetwork& integers);

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);
// Writes through a temporary file and a rename, so a reader never sees half a file.
void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quillorn::train
