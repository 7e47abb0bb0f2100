// The selective network's block, the bytes the engine reads: the float
// network rounded into its integer scales, read back, and kept as files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "eval/selective_net.h"
#include "tools/train/selective_network.h"

namespace quillorn::train {

// The header of the network's shape and king layout, then every value
// rounded to its integer scale (output weights clamped to the limit).
std::vector<std::uint8_t> quantizeSelective(const SelectiveNetwork& network);

// The engine's tensors of a block; throws std::runtime_error with the
// engine's reason for a block it refuses.
std::unique_ptr<SelectiveWeights> selectiveWeightsOf(const std::vector<std::uint8_t>& block);
// The block's values back in float units, to go on training from a block.
SelectiveNetwork dequantizeSelective(const SelectiveWeights& weights);

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);
// Writes through a temporary file and a rename, so a reader never sees half a file.
void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quillorn::train
