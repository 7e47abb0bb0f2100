#include "tools/train/volatility_head.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/train/eval_samples.h"

namespace quillorn::train {

float volatilityTarget(const VolatilityRecord& record, int depth) {
    if (depth < FirstWindowedDepth) return 0.0f;
    const auto clipped = [&](int d) {
        return std::clamp<int>(record.scores[d - 1], -VolatilityScoreClip, VolatilityScoreClip);
    };
    double sum = 0;
    for (int d = FirstWindowedDepth; d <= depth; ++d) {
        sum += std::abs(clipped(d) - clipped(d - 1));
    }
    const double mean = sum / (depth - FirstWindowedDepth + 1);
    return static_cast<float>(std::log1p(mean / VolatilityUnitCp));
}

void addVolatilitySamples(const std::vector<VolatilityRecord>& records, int depth,
                          VolatilitySplit& split) {
    for (const VolatilityRecord& r : records) {
        const auto last = r.scores + std::min(depth, MaxLabelDepth);
        if (std::find(r.scores, last, UnfinishedScore) != last) continue;
        (isHeldOutGame(r.position.game) ? split.validation : split.train)
            .push_back({r.position, volatilityTarget(r, depth)});
    }
}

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

VolatilityHead headFromBlock(const std::vector<float>& block) {
    VolatilityHead head;
    std::copy_n(block.begin(), LatentSize, head.weights.begin());
    head.bias = block.at(LatentSize);
    return head;
}

double meanTarget(const std::vector<VolatilitySample>& samples) {
    double sum = 0;
    for (const VolatilitySample& s : samples) sum += s.target;
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

}  // namespace quillorn::train
