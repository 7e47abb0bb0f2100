#include "tools/train/volatility_head.h"

#include <algorithm>
#include <cmath>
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

double correlation(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size() || a.empty()) return 0.0;
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

}  // namespace quillorn::train
