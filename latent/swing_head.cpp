#include "latent/swing_head.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "eval/evaluate.h"

extern "C" const unsigned char quillornSwingBlock[];

namespace quillorn::swing {

SwingHead swingHeadFromBlock(std::span<const float> block) {
    if (block.size() != SwingHeadFloats) {
        throw std::runtime_error("swing head: " + std::to_string(block.size()) + " floats, not " +
                                 std::to_string(SwingHeadFloats));
    }
    if (!std::all_of(block.begin(), block.end(), [](float v) { return std::isfinite(v); })) {
        throw std::runtime_error("swing head: a weight is not finite");
    }
    SwingHead head;
    std::copy_n(block.begin(), LatentSize, head.weights.begin());
    head.bias = block[LatentSize];
    return head;
}

std::vector<float> blockFromSwingHead(const SwingHead& head) {
    std::vector<float> block(head.weights.begin(), head.weights.end());
    block.push_back(head.bias);
    return block;
}

const SwingHead& builtInSwingHead() {
    static const SwingHead head = [] {
        std::vector<float> block(SwingHeadFloats);
        // CMake refused any other size, so the copy is exact.
        std::memcpy(block.data(), quillornSwingBlock, SwingHeadFloats * sizeof(float));
        return swingHeadFromBlock(block);
    }();
    return head;
}

float swingLogForecast(const SwingHead& head, const float latent[LatentSize]) {
    float sum = head.bias;
    for (int i = 0; i < LatentSize; ++i) sum += head.weights[i] * latent[i];
    return sum;
}

int swingCpFromLatent(const SwingHead& head, const float latent[LatentSize]) {
    const float log = std::max(swingLogForecast(head, latent), 0.0f);
    return static_cast<int>(std::lround(std::expm1(log) * SwingUnitCp));
}

int swingCpFromAccumulator(const SwingHead& head, const Accumulator& slot, int sideToMove) {
    float latent[LatentSize];
    clippedInput(slot, sideToMove, latent);
    return swingCpFromLatent(head, latent);
}

int forecastSwingCp(const SwingHead& head, const chess::Board& board) {
    Accumulator slot;
    buildAccumulator(slot, board);
    return swingCpFromAccumulator(head, slot, board.sideToMove);
}

}  // namespace quillorn::swing
