#include "eval/weights.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "eval/selective_net.h"

// Start and end of each block, placed in read-only data by embedded_blocks.S.
extern "C" {
extern const unsigned char quillornModelBlock[];
extern const unsigned char quillornModelBlockEnd[];
extern const unsigned char quillornPredictorBlock[];
extern const unsigned char quillornPredictorBlockEnd[];
}

namespace quillorn {

std::unique_ptr<float[]> modelBuffer;
std::unique_ptr<float[]> predictorBuffer;

namespace {

// A zero-filled array of `floats` floats (plus alignment slack) holding the block.
std::unique_ptr<float[]> copyBlock(std::span<const unsigned char> block, std::size_t floats) {
    auto buffer = std::make_unique<float[]>(floats + WeightSlack);
    auto* first = const_cast<float*>(alignedWeights(buffer.get()));
    std::memcpy(first, block.data(), std::min(block.size(), floats * sizeof(float)));
    return buffer;
}

}  // namespace

std::span<const unsigned char> embeddedModelBlock() {
    return {quillornModelBlock, quillornModelBlockEnd};
}

std::span<const unsigned char> embeddedPredictorBlock() {
    return {quillornPredictorBlock, quillornPredictorBlockEnd};
}

void loadWeights() {
    modelBuffer = copyBlock(embeddedModelBlock(), ModelFloats);
    predictorBuffer = copyBlock(embeddedPredictorBlock(), PredictorFloats);
    loadSelectiveNet();
}

}  // namespace quillorn
