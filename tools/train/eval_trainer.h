// Trains the evaluation network through the engine's own forward pass:
// feature rows into two 192-unit accumulators, clip to [0, 1] (side to move
// first), linear head plus the fixed bias, times 100, averaged with the
// piece-square term. Loss: squared error of sigmoid(eval / scale) against
// the blended target, plus the concept units' squared error to their targets.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/train/eval_network.h"
#include "tools/train/eval_samples.h"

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

struct EpochReport {
    int epoch;
    EvalLoss train;
    EvalLoss validation;
    double positionsPerSecond;
};

// The evaluation in centipawns (side to move's view) before rounding, and the
// 2 x 192 accumulators (by colour) it came from.
struct EvalForward {
    alignas(32) float accumulator[2][HiddenSize];
    float eval;
};
void forwardEval(const EvalNetwork& network, const EvalSample& sample, EvalForward& out);

EvalLoss measureEvalLoss(const EvalNetwork& network, const std::vector<EvalSample>& samples,
                         const EvalTrainSettings& settings);

// Runs the epochs, calling onEpoch after each (a place to checkpoint).
void trainEval(EvalNetwork& network, std::vector<EvalSample>& train,
               const std::vector<EvalSample>& validation, const EvalTrainSettings& settings,
               const std::function<void(const EpochReport&)>& onEpoch);

}  // namespace quillorn::train
