// Trains the selective network in floats on the blended target: sparse
// feature rows into two accumulators, squared clipped activation, one
// linear head per output bucket. Loss: squared error of sigmoid(score /
// scale) against the target, as the evaluation trainer's. Each step's batch
// is split over the threads, whose gradients are summed in thread order, so
// a run repeats exactly for the same seed and thread count.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/train/eval_samples.h"
#include "tools/train/selective_block.h"
#include "tools/train/selective_checkpoint.h"

namespace quillorn::train {

struct SelectiveTrainSettings {
    int epochs = 10;  // in all, counting those a resumed checkpoint has done
    int batchSize = 16384;
    int threads = 8;
    float learningRate = 1e-3f;      // in the first epoch
    float learningRateDecay = 0.8f;  // factor per epoch
    TargetSettings target;
    // Each position is seen mirrored left to right in every other epoch.
    bool mirror = true;
    // The share of the teacher's targets in the training target.
    float teacherWeight = 0.0f;
    std::uint64_t seed = 1;
};

struct SelectiveEpochReport {
    int epoch = 0;  // 1 for the first
    float learningRate = 0;
    double trainLoss = 0;  // against the training target, each batch before its step
    double validationLoss = 0;
    double quantizedValidationLoss = 0;  // of the block as the engine computes it
    double positionsPerSecond = 0;       // training steps only
};

// The float network's score in centipawns, side to move's view.
float selectiveFloatScore(const SelectiveNetwork& network, const selfplay::PackedPosition& p);

// Mean loss of each form over the positions.
double selectiveFloatLoss(const SelectiveNetwork& network,
                          const std::vector<selfplay::PackedPosition>& positions,
                          const SelectiveTrainSettings& settings);
double selectiveIntegerLoss(const SelectiveWeights& weights,
                            const std::vector<selfplay::PackedPosition>& positions,
                            const SelectiveTrainSettings& settings);

// Runs the epochs from state.epochs to settings.epochs, calling onEpoch after
// each with state up to date (a place to checkpoint). With teacher targets
// (one per training position), each training target is teacherWeight of
// the teacher's and the rest the blended target; validation always scores
// the blended target alone.
void trainSelective(SelectiveCheckpoint& state, const std::vector<selfplay::PackedPosition>& train,
                    const std::vector<selfplay::PackedPosition>& validation,
                    const SelectiveTrainSettings& settings,
                    const std::function<void(const SelectiveEpochReport&)>& onEpoch,
                    const std::vector<float>& teacher = {});

}  // namespace quillorn::train
