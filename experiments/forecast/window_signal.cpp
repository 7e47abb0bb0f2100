/*
 * Fits a linear forecast of a node ratio from a latent and scores the window choices such
 * forecasts lead to. The latents are standardised once into a mean, a scale and a Gram matrix;
 * each fit then adds its penalty to a copy of that matrix and solves it exactly, so several
 * penalties or targets can share the costly part. A forecast repeats the same standardisation from
 * the values kept in the model.
 */
#include "experiments/forecast/window_signal.h"

#include <cmath>
#include <stdexcept>

namespace quillorn::train {

namespace {

// Solves a x = b for a symmetric positive definite n x n matrix (row-major),
// overwriting a with its Cholesky factor.
std::vector<double> solveCholesky(std::vector<double>& a, std::vector<double> b, int n) {
    // Builds the factor L of a = L L^T column by column in the lower triangle; the upper one is
    // neither read nor changed. For {4, 2; 2, 5} L is {2; 1, 2}.
    for (int j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (int k = 0; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
        // Checked before the root and the divisions by it; a positive lambda on the diagonal is
        // what keeps the pivots above 0 when latent units depend on each other.
        if (d <= 0) throw std::runtime_error("ridge system is not positive definite");
        const double root = std::sqrt(d);
        a[j * n + j] = root;
        for (int i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (int k = 0; k < j; ++k) s -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = s / root;
        }
    }
    // Solves L z = b downwards: with the matrix above, b = {8, 8} becomes {4, 2}.
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < i; ++k) b[i] -= a[i * n + k] * b[k];
        b[i] /= a[i * n + i];
    }
    // Solves L^T x = z upwards, reading column i of L as the row of its transpose: {4, 2} becomes
    // {1.5, 1}.
    for (int i = n - 1; i >= 0; --i) {
        for (int k = i + 1; k < n; ++k) b[i] -= a[k * n + i] * b[k];
        b[i] /= a[i * n + i];
    }
    return b;
}

}  // namespace

RidgeInputs prepareRidge(std::span<const LatentVector> x) {
    if (x.empty()) throw std::invalid_argument("prepareRidge: no positions");
    const int n = LatentSize;
    const double count = static_cast<double>(x.size());
    RidgeInputs inputs;
    inputs.count = x.size();
    inputs.mean.assign(n, 0.0);
    inputs.scale.assign(n, 0.0);
    for (const LatentVector& v : x) {
        for (int j = 0; j < n; ++j) inputs.mean[j] += v.v[j];
    }
    for (double& m : inputs.mean) m /= count;
    for (const LatentVector& v : x) {
        for (int j = 0; j < n; ++j)
            inputs.scale[j] += (v.v[j] - inputs.mean[j]) * (v.v[j] - inputs.mean[j]);
    }
    // The added 0.001 keeps a unit that never varies from dividing by 0; its standardised value is
    // then about 0.
    for (double& s : inputs.scale) s = std::sqrt(s / count) + 1e-3;

    inputs.gram.assign(static_cast<std::size_t>(n) * n, 0.0);
    std::vector<double> z(n);
    for (const LatentVector& v : x) {
        for (int j = 0; j < n; ++j) z[j] = (v.v[j] - inputs.mean[j]) / inputs.scale[j];
        for (int i = 0; i < n; ++i) {
            double* row = inputs.gram.data() + static_cast<std::size_t>(i) * n;
            // Only the lower triangle is summed; the loop below mirrors it.
            for (int j = 0; j <= i; ++j) row[j] += z[i] * z[j];
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            inputs.gram[i * n + j] /= count;
            inputs.gram[j * n + i] = inputs.gram[i * n + j];
        }
    }
    return inputs;
}

RidgeModel fitRidge(const RidgeInputs& inputs, std::span<const LatentVector> x,
                    std::span<const double> y, double lambda) {
    // Only the counts are compared, so the caller must pass the very positions `inputs` was made
    // from.
    if (x.size() != inputs.count || y.size() != inputs.count) {
        throw std::invalid_argument("fitRidge: bad sizes");
    }
    const int n = LatentSize;
    const double count = static_cast<double>(x.size());
    RidgeModel model;
    model.mean = inputs.mean;
    model.scale = inputs.scale;

    double yMean = 0;
    for (double t : y) yMean += t;
    yMean /= count;

    std::vector<double> rhs(n, 0.0);
    for (std::size_t s = 0; s < x.size(); ++s) {
        const double t = y[s] - yMean;
        for (int j = 0; j < n; ++j) rhs[j] += (x[s].v[j] - model.mean[j]) / model.scale[j] * t;
    }
    // Divided by the count as the Gram matrix is, so that lambda weighs the same against both.
    for (double& r : rhs) r /= count;
    // A copy, since the solver overwrites its matrix and `inputs` serves further fits.
    std::vector<double> system = inputs.gram;
    for (int i = 0; i < n; ++i) system[i * n + i] += lambda;
    model.weights = solveCholesky(system, rhs, n);
    // Standardised latents average 0 over the fitted positions, so the best bias is the mean
    // target, and it carries no penalty.
    model.bias = yMean;
    return model;
}

double ridgeForecast(const RidgeModel& model, const LatentVector& x) {
    double s = model.bias;
    for (int j = 0; j < LatentSize; ++j) {
        s += model.weights[j] * (x.v[j] - model.mean[j]) / model.scale[j];
    }
    return s;
}

// For nodes {130, 110, 100}, window 20 gives log(130 / 110) = 0.17 and window 60 gives log(100 /
// 110) = -0.10.
std::vector<double> logNodeRatios(std::span<const WindowSample> samples, int window) {
    if (window != 20 && window != 60) throw std::invalid_argument("window must be 20 or 60");
    const int column = window / 20 - 1;
    std::vector<double> out;
    out.reserve(samples.size());
    for (const WindowSample& s : samples) out.push_back(std::log(s.nodes[column] / s.nodes[1]));
    return out;
}

WindowScore scoreForecastWindows(std::span<const WindowSample> samples,
                                 std::span<const double> forecast20,
                                 std::span<const double> forecast60) {
    return scoreChoices(samples, [&](std::size_t i) {
        const double f20 = forecast20[i];
        const double f60 = forecast60[i];
        // Window 40 stands at 0 and wins unless a forecast is below it; equal negative forecasts
        // go to 20. Forecasts of -0.1 and -0.2 choose index 2, window 60.
        return f20 < 0 && f20 <= f60 ? 0 : f60 < 0 ? 2 : 1;
    });
}

}  // namespace quillorn::train
