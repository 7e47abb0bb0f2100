// How much a position's latent says about which aspiration window is cheap.
// A ridge regression of each position's log node ratios (window 20 against
// 40, window 60 against 40) on its latent, fitted on one set of positions and
// scored by the correlation of forecast and measured ratios on another. The
// window predictor's hidden units are linear in the latent, so this bounds
// what they can learn from the same labels far more cheaply and stably than
// training them does.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "experiments/forecast/window_trainer.h"
#include "tools/train/volatility_head.h"

namespace quillorn::train {

struct RidgeModel {
    std::vector<double> mean;   // of each latent unit on the fitted positions
    std::vector<double> scale;  // its standard deviation (plus a little, for constant units)
    std::vector<double> weights;
    double bias = 0;
};

// What every fit to the same positions shares: the standardisation of the
// latent units and the Gram matrix of the standardised latents (over the
// number of positions).
struct RidgeInputs {
    std::vector<double> mean;
    std::vector<double> scale;
    std::vector<double> gram;  // LatentSize x LatentSize, row-major
    std::size_t count = 0;
};

RidgeInputs prepareRidge(std::span<const LatentVector> x);

// Least squares on standardised latents with the penalty lambda * |w|^2 per
// position (so lambda does not depend on how many positions there are),
// solved exactly; `inputs` are prepareRidge(x).
RidgeModel fitRidge(const RidgeInputs& inputs, std::span<const LatentVector> x,
                    std::span<const double> y, double lambda);

double ridgeForecast(const RidgeModel& model, const LatentVector& x);

// log(nodes with `window` / nodes with 40) of each sample; window 20 or 60.
std::vector<double> logNodeRatios(std::span<const WindowSample> samples, int window);

// Nodes when each sample gets the window whose forecast log ratio against 40
// is lowest (0 for 40 itself).
WindowScore scoreForecastWindows(std::span<const WindowSample> samples,
                                 std::span<const double> forecast20,
                                 std::span<const double> forecast60);

}  // namespace quillorn::train
