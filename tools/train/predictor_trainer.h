// Trains the latent predictor to forecast the latent of the same game four
// plies later (same side to move) from the present one, through the residual
// network the engine runs: y = clip(x + W2 relu(W1 x + b1) + b2). Latents are
// built by the engine's own accumulator code with the installed model.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "eval/weight_layout.h"
#include "tools/selfplay/training_record.h"
#include "tools/train/adam.h"

namespace quillorn::train {

constexpr int ForecastHorizon = 4;

constexpr ValueRange PredictorW1Range{-14.07f, 3.55f};
constexpr ValueRange PredictorB1Range{-0.044f, 0.544f};
constexpr ValueRange PredictorW2Range{-4.04f, 6.05f};
constexpr ValueRange PredictorB2Range{-0.70f, 0.38f};

struct LatentPair {
    std::uint32_t present;  // record indices
    std::uint32_t future;
};

struct LatentPairSplit {
    std::vector<LatentPair> train;
    std::vector<LatentPair> validation;  // same held-out games as the evaluation split
};

// Records of one game must be contiguous and in ply order, as the generator writes them.
LatentPairSplit makeLatentPairs(const std::vector<selfplay::PackedPosition>& records);

struct PredictorTrainSettings {
    int epochs = 4;
    int batchSize = 2048;
    int threads = 8;
    float learningRate = 1e-3f;
    float learningRateDecay = 0.7f;
    std::uint64_t seed = 1;
};

struct PredictorEpochReport {
    int epoch;
    double trainLoss;  // mean squared error per latent value
    double validationLoss;
    double stayLoss;  // the same for the forecast y = x
    double pairsPerSecond;
};

// A block with small random first-layer weights and a zero output layer
// (so that it starts by forecasting no change).
std::vector<float> initialPredictor(std::uint64_t seed);

// Needs the model installed in the engine's buffer. `block` is a PredictorWeights block.
void trainPredictor(std::vector<float>& block, const std::vector<selfplay::PackedPosition>& records,
                    std::vector<LatentPair>& train, const std::vector<LatentPair>& validation,
                    const PredictorTrainSettings& settings,
                    const std::function<void(const PredictorEpochReport&)>& onEpoch);

// Multiplies the output layer (W2, B2) by `scale`: the forecast change shrinks
// or grows by that factor and the drift by its square, which places the
// drift of the positions against the engine's fixed window thresholds.
void scaleResidual(std::vector<float>& block, float scale);

// Shares of positions whose root drift gives window 20, 40 and 60, with the
// engine's own forecast, and for each window the mean squared change the
// latent actually made by four plies later; needs model and predictor installed.
struct DriftSpread {
    std::array<double, 3> share;
    std::array<double, 3> actualChange;
    double meanDrift;
};
DriftSpread measureDriftSpread(const std::vector<selfplay::PackedPosition>& records,
                               const std::vector<LatentPair>& pairs, int threads);

}  // namespace quillorn::train
