#include "latent/predictor.h"

#include <algorithm>
#include <cmath>

#include "eval/dot.h"
#include "eval/evaluate.h"
#include "eval/weights.h"

namespace quillorn {

void predictLatent(const LatentVector& x, LatentVector& y) {
    alignas(32) std::array<float, PredictorHidden> hidden;
    for (int i = 0; i < PredictorHidden; ++i) {
        const float s = dot(predictorW1Row(i), x.v.data(), LatentSize) + predictorB1()[i];
        hidden[i] = s > 0.0f ? s : 0.0f;
    }
    for (int i = 0; i < LatentSize; ++i) {
        float t = dot(predictorW2Row(i), hidden.data(), PredictorHidden);
        t = t + x.v[i];
        t = t + predictorB2()[i];
        y.v[i] = t < 0.0f ? 0.0f : std::min(t, 1.0f);
    }
}

double latentDrift(const LatentVector& x, const LatentVector& y) {
    double sum = 0.0;
    for (int i = 0; i < LatentSize; ++i) {
        const double e = static_cast<double>(y.v[i]) - static_cast<double>(x.v[i]);
        sum = std::fma(e, e, sum);
    }
    return sum / static_cast<double>(LatentSize);
}

int windowForDrift(double driftMse) {
    if (driftMse <= 0.0008) return 20;
    if (driftMse >= 0.0028) return 60;
    return 40;  // also for a drift that is not a number
}

void rootForecast(const chess::Board& root, const Accumulator& rootAccumulator,
                  SearchDiagnostics& diag, LatentVector& x) {
    diag = SearchDiagnostics{.rootForecasts = diag.rootForecasts};
    clippedInput(rootAccumulator, root.sideToMove, x.v.data());
    LatentVector y;
    predictLatent(x, y);
    diag.rootForecasts += 1;
    diag.driftMse = latentDrift(x, y);
    diag.windowCp = windowForDrift(diag.driftMse);
}

}  // namespace quillorn
