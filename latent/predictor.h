// The latent predictor and the once-per-search root forecast whose drift
// chooses the aspiration half-width.
#pragma once

#include <array>

#include "eval/weight_layout.h"
#include "search/search_engine.h"

namespace quillorn {

struct alignas(32) LatentVector {
    std::array<float, LatentSize> v;
};

// y = clip(x + W2 relu(W1 x + b1) + b2), every dot product in the fixed order.
void predictLatent(const LatentVector& x, LatentVector& y);
double latentDrift(const LatentVector& x, const LatentVector& y);
int windowForDrift(double driftMse);
// Fills x with the root latent, resets the forecast statistics and records
// driftMse and windowCp.
void rootForecast(SearchEngine& engine, LatentVector& x);

}  // namespace quillorn
