// Adam with bias correction, each updated value clamped to its tensor's range.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace quillorn::train {

struct ValueRange {
    float lo;
    float hi;
};

struct AdamStep {
    float learningRate;
    float correction1;  // 1 - beta1^t
    float correction2;  // 1 - beta2^t
};

constexpr float AdamBeta1 = 0.9f;
constexpr float AdamBeta2 = 0.999f;
constexpr float AdamEpsilon = 1e-8f;

inline AdamStep adamStep(float learningRate, long step) {
    return {learningRate, 1.0f - std::pow(AdamBeta1, static_cast<float>(step)),
            1.0f - std::pow(AdamBeta2, static_cast<float>(step))};
}

struct AdamMoments {
    std::vector<float> m;
    std::vector<float> v;

    explicit AdamMoments(std::size_t n = 0) : m(n, 0.0f), v(n, 0.0f) {}
};

inline void adamUpdate(float* w, const float* g, float* m, float* v, std::size_t n,
                       const AdamStep& step, ValueRange range) {
    for (std::size_t i = 0; i < n; ++i) {
        m[i] = AdamBeta1 * m[i] + (1.0f - AdamBeta1) * g[i];
        v[i] = AdamBeta2 * v[i] + (1.0f - AdamBeta2) * g[i] * g[i];
        const float mHat = m[i] / step.correction1;
        const float vHat = v[i] / step.correction2;
        w[i] = std::clamp(w[i] - step.learningRate * mHat / (std::sqrt(vHat) + AdamEpsilon),
                          range.lo, range.hi);
    }
}

}  // namespace quillorn::train
