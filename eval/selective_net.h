// The selective search's network weights: the block linked into the program,
// checked against the layout and copied into 64-byte aligned tensors.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "eval/selective_net_layout.h"

namespace quillorn {

constexpr int SelectiveRows = SelectiveInputBuckets * SelectiveFeatures;

struct SelectiveWeights {
    alignas(64) std::array<std::int16_t, SelectiveRows * SelectiveHidden> featureWeights;
    alignas(64) std::array<std::int16_t, SelectiveHidden> featureBias;
    // Per output bucket: the side to move's half, then the other side's.
    alignas(
        64) std::array<std::int16_t, SelectiveOutputBuckets * 2 * SelectiveHidden> outputWeights;
    alignas(64) std::array<std::int32_t, SelectiveOutputBuckets> outputBias;

    const std::int16_t* featureRow(int row) const {
        return featureWeights.data() + row * SelectiveHidden;
    }
    const std::int16_t* outputRow(int bucket) const {
        return outputWeights.data() + bucket * 2 * SelectiveHidden;
    }
};

// Why `block` is refused (its size, its header, or an output weight beyond
// SelectiveOutputWeightLimit), or empty when it fits the layout.
std::string checkSelectiveBlock(std::span<const unsigned char> block);
// The tensors of a block that checkSelectiveBlock accepts.
std::unique_ptr<SelectiveWeights> readSelectiveBlock(std::span<const unsigned char> block);

// The block as linked into the program.
std::span<const unsigned char> embeddedSelectiveBlock();

// Owner of the loaded weights: null until loadSelectiveNet has run, constant
// afterwards.
extern std::unique_ptr<SelectiveWeights> selectiveBuffer;

// Reads the embedded block; a refused block ends the program with its reason
// on standard error, since a build carries exactly one.
void loadSelectiveNet();

inline const SelectiveWeights& selectiveWeights() {
    return *selectiveBuffer;
}

}  // namespace quillorn
