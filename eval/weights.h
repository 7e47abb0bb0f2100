// The two weight buffers, filled once at start-up from the blocks linked into
// the program, and named read access to their tensors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "eval/weight_layout.h"

namespace quillorn {

// Owners of the two buffers: null until loadWeights has run, constant
// afterwards. Each array carries a little slack so that its floats can start
// on a cache line; read them through modelWeights() and predictorWeights().
extern std::unique_ptr<float[]> modelBuffer;
extern std::unique_ptr<float[]> predictorBuffer;

constexpr std::size_t WeightAlignment = 64;  // bytes
constexpr std::size_t WeightSlack = WeightAlignment / sizeof(float);

// First float of an owner's array at the next 64-byte boundary (null stays
// null), so that every 192-float row is read with aligned loads.
inline const float* alignedWeights(const float* owner) {
    const auto address = reinterpret_cast<std::uintptr_t>(owner);
    return reinterpret_cast<const float*>((address + WeightAlignment - 1) & ~(WeightAlignment - 1));
}

// Allocates both buffers zero-filled and copies the embedded blocks in; also
// loads the selective search's network (eval/selective_net.h).
void loadWeights();

// The blocks as linked into the program.
std::span<const unsigned char> embeddedModelBlock();
std::span<const unsigned char> embeddedPredictorBlock();

inline const float* modelWeights() {
    return alignedWeights(modelBuffer.get());
}
inline const float* predictorWeights() {
    return alignedWeights(predictorBuffer.get());
}

// Evaluation network tensors (valid only once loaded).
inline const float* featureRow(int row) {
    return modelWeights() + FeatureWeightsOffset + row * HiddenSize;
}
inline const float* featureBias() {
    return modelWeights() + FeatureBiasOffset;
}
inline const float* outputWeights() {
    return modelWeights() + OutputWeightsOffset;
}
inline float outputBias() {
    return modelWeights()[OutputBiasOffset];
}
inline const float* conceptHead(int conceptIndex, int head) {
    return modelWeights() + conceptHeadOffset(conceptIndex, head);
}
inline float conceptBias(int conceptIndex, int head) {
    return modelWeights()[conceptBiasOffset(conceptIndex, head)];
}

// Latent predictor tensors.
inline const float* predictorW1Row(int unit) {
    return predictorWeights() + PredictorW1Offset + unit * LatentSize;
}
inline const float* predictorB1() {
    return predictorWeights() + PredictorB1Offset;
}
inline const float* predictorW2Row(int output) {
    return predictorWeights() + PredictorW2Offset + output * PredictorHidden;
}
inline const float* predictorB2() {
    return predictorWeights() + PredictorB2Offset;
}

}  // namespace quillorn
