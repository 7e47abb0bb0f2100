// The latent predictor and the once-per-search root forecast whose drift
// chooses the aspiration half-width.
#pragma once

#include <array>

#include "chess/board.h"
#include "eval/accumulator.h"
#include "eval/weight_layout.h"
#include "latent/diagnostics.h"

namespace quillorn {

struct alignas(32) LatentVector {
    std::array<float, LatentSize> v;
};

// y = clip(x + W2 relu(W1 x + b1) + b2), every dot product in the fixed order.
void predictLatent(const LatentVector& x, LatentVector& y);
double latentDrift(const LatentVector& x, const LatentVector& y);
int windowForDrift(double driftMse);
// Fills x with the latent of the root (its board and first-layer sums),
// resets the forecast statistics and records driftMse and windowCp.
void rootForecast(const chess::Board& root, const Accumulator& rootAccumulator,
                  SearchDiagnostics& diag, LatentVector& x);

}  // namespace quillorn
