/*
 * Evaluates the linear volatility head, converts it to and from a flat block of floats, and
 * averages sample targets. The two conversions share one layout, weights first and bias last, and
 * must change together.
 */
#include "tools/train/volatility_head.h"

#include <algorithm>
#include <cstdlib>

#include "tools/train/eval_samples.h"

namespace quillorn::train {

float headForecast(const VolatilityHead& head, const float latent[LatentSize]) {
    float sum = head.bias;
    for (int i = 0; i < LatentSize; ++i) sum += head.weights[i] * latent[i];
    return sum;
}

std::vector<float> blockFromHead(const VolatilityHead& head) {
    std::vector<float> block = head.weights;
    block.push_back(head.bias);
    return block;
}

// Needs a block of at least LatentSize + 1 floats, in the order blockFromHead writes.
VolatilityHead headFromBlock(const std::vector<float>& block) {
    VolatilityHead head;
    std::copy_n(block.begin(), LatentSize, head.weights.begin());
    head.bias = block.at(LatentSize);
    return head;
}

double meanTarget(const std::vector<VolatilitySample>& samples) {
    double sum = 0;
    for (const VolatilitySample& s : samples) sum += s.target;
    // An empty set gives 0 instead of 0 / 0.
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

}  // namespace quillorn::train
