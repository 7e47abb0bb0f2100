// Trains the evaluation network through the engine's own forward pass:
// feature rows into two 192-unit accumulators, clip to [0, 1] (side to move
// first), linear head plus the fixed bias, times 100, averaged with the
// piece-square term. Loss: squared error of sigmoid(eval / scale) against
// the blended target, plus the concept units' squared error to their targets,
// and, when a volatility head trains beside it, that head's squared error.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/train/eval_network.h"
#include "tools/train/eval_samples.h"
#include "tools/train/volatility_head.h"

namespace quillorn::train {

struct EvalTrainSettings {
    int epochs = 8;
    int batchSize = 16384;
    int threads = 8;
    float learningRate = 1e-3f;
    float learningRateDecay = 0.75f;  // per epoch
    float conceptWeight = 1.0f;
    float scale = 400.0f;
    std::uint64_t seed = 1;
};

struct EvalLoss {
    double evaluation = 0;  // mean squared error of the expected score
    double concepts = 0;    // mean squared error per concept unit
};

struct VolatilityFit {
    double loss = 0;  // mean squared error of the head's forecast
    double correlation = 0;
};

// The volatility head trained beside the evaluation: every step also takes
// batchSize labelled positions, cycling through them. The head learns from
// them at any weight; with weight > 0 its gradient also reaches the first
// layer, weight times the mean over its batch against the evaluation loss.
// With weight 0 the network trains exactly as without the head.
struct VolatilityTraining {
    VolatilityHead head;
    std::vector<VolatilitySample> train;
    std::vector<VolatilitySample> validation;
    float weight = 0.0f;
    int batchSize = 4096;
    // The head's learning rate in the first epoch, decayed as the
    // evaluation's; 0: the evaluation's own.
    float learningRate = 0.0f;
};

struct EpochReport {
    int epoch = 0;
    EvalLoss train;
    EvalLoss validation;
    double positionsPerSecond = 0;
    double volatilityTrainLoss = 0;  // over the epoch's batches, before each step
    VolatilityFit volatilityValidation;
};

// The evaluation in centipawns (side to move's view) before rounding, and the
// 2 x 192 accumulators (by colour) it came from.
struct EvalForward {
    alignas(32) float accumulator[2][HiddenSize];
    float eval;
};
void forwardEval(const EvalNetwork& network, const EvalSample& sample, EvalForward& out);
// The 384 clipped first-layer values of a position, side to move's half
// first: the latent the engine builds.
void clippedLatent(const EvalNetwork& network, const selfplay::PackedPosition& p,
                   float out[LatentSize]);

EvalLoss measureEvalLoss(const EvalNetwork& network, const std::vector<EvalSample>& samples,
                         const EvalTrainSettings& settings);

VolatilityFit measureVolatility(const EvalNetwork& network, const VolatilityHead& head,
                                const std::vector<VolatilitySample>& samples, int threads);

// Runs the epochs, calling onEpoch after each (a place to checkpoint); with
// `volatility`, its head trains too.
void trainEval(EvalNetwork& network, std::vector<EvalSample>& train,
               const std::vector<EvalSample>& validation, const EvalTrainSettings& settings,
               const std::function<void(const EpochReport&)>& onEpoch,
               VolatilityTraining* volatility = nullptr);

}  // namespace quillorn::train
