#include "eval/selective_net.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Start and end of the block, placed in read-only data by embedded_blocks.S.
extern "C" {
extern const unsigned char quillornSelectiveBlock[];
extern const unsigned char quillornSelectiveBlockEnd[];
}

namespace quillorn {

// eval/CMakeLists.txt checks the embedded block's size at configure time,
// from the shape it reads in the layout header.
static_assert(SelectiveBlockBytes == QUILLORN_SELECTIVE_BLOCK_BYTES,
              "eval/CMakeLists.txt computes another size of the selective block than the layout");

std::unique_ptr<SelectiveWeights> selectiveBuffer;

namespace {

constexpr char SelectiveMagic[8] = {'Q', 'L', 'S', 'N', 'E', 'T', '1', '\0'};

template <typename Tensor>
void copyTensor(Tensor& tensor, std::span<const unsigned char> block, std::size_t offset) {
    std::memcpy(tensor.data(), block.data() + offset, sizeof(tensor));
}

}  // namespace

std::string checkSelectiveBlock(std::span<const unsigned char> block) {
    if (block.size() != SelectiveBlockBytes) {
        return "has " + std::to_string(block.size()) + " bytes, expected " +
               std::to_string(SelectiveBlockBytes);
    }
    SelectiveHeader header;
    std::memcpy(&header, block.data(), sizeof(header));
    if (std::memcmp(header.magic, SelectiveMagic, sizeof(SelectiveMagic)) != 0) {
        return "does not start with QLSNET1";
    }
    const SelectiveHeader expected{
        {},          SelectiveInputBuckets, SelectiveHidden, SelectiveOutputBuckets,
        SelectiveQA, SelectiveQB,           SelectiveScale,  SelectiveMirrored ? 1u : 0u,
        {}};
    if (std::memcmp(&header.inputBuckets, &expected.inputBuckets,
                    sizeof(header) - sizeof(header.magic)) != 0) {
        return "has a header whose shape or scales differ from this build's";
    }
    for (std::size_t k = 0; k < std::size_t{SelectiveOutputBuckets} * 2 * SelectiveHidden; ++k) {
        std::int16_t weight;
        std::memcpy(&weight, block.data() + SelectiveOutputWeightsOffset + 2 * k, 2);
        if (weight < -SelectiveOutputWeightLimit || weight > SelectiveOutputWeightLimit) {
            return "has an output weight of " + std::to_string(weight) + ", beyond +-" +
                   std::to_string(SelectiveOutputWeightLimit);
        }
    }
    return {};
}

std::unique_ptr<SelectiveWeights> readSelectiveBlock(std::span<const unsigned char> block) {
    auto weights = std::make_unique<SelectiveWeights>();
    copyTensor(weights->featureWeights, block, SelectiveFeatureWeightsOffset);
    copyTensor(weights->featureBias, block, SelectiveFeatureBiasOffset);
    copyTensor(weights->outputWeights, block, SelectiveOutputWeightsOffset);
    copyTensor(weights->outputBias, block, SelectiveOutputBiasOffset);
    return weights;
}

std::span<const unsigned char> embeddedSelectiveBlock() {
    return {quillornSelectiveBlock, quillornSelectiveBlockEnd};
}

void loadSelectiveNet() {
    const std::span<const unsigned char> block = embeddedSelectiveBlock();
    if (const std::string error = checkSelectiveBlock(block); !error.empty()) {
        std::fprintf(stderr, "the selective search's network block %s\n", error.c_str());
        std::exit(EXIT_FAILURE);
    }
    selectiveBuffer = readSelectiveBlock(block);
}

}  // namespace quillorn
