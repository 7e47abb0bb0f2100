// Float offsets of every tensor in the two weight blocks. Both blocks are
// flat little-endian float32 arrays, tensors back to back, rows row-major.
#pragma once

#include <cstddef>

#include "eval/accumulator.h"

namespace quillorn {

constexpr int FeatureCount = 768;  // piece code * 64 + square
constexpr int ConceptCount = 4;
constexpr int ConceptHeadCount = 2;
constexpr int FirstConceptUnit = HiddenSize - ConceptCount;  // units 188..191

// Evaluation network.
constexpr std::size_t FeatureWeightsOffset = 0;
// Each offset is the one before it plus the length of that tensor, counted in floats and not
// bytes, so resizing one tensor moves all that follow: 768 * 192 = 147456 here.
constexpr std::size_t FeatureBiasOffset = FeatureWeightsOffset + FeatureCount * HiddenSize;
constexpr std::size_t OutputWeightsOffset = FeatureBiasOffset + HiddenSize;
constexpr std::size_t ConceptHeadsOffset = OutputWeightsOffset + LatentSize;
constexpr std::size_t OutputBiasOffset =
    ConceptHeadsOffset + ConceptCount * ConceptHeadCount * LatentSize;
// A single float of output bias comes before the concept biases.
constexpr std::size_t ConceptBiasOffset = OutputBiasOffset + 1;
constexpr std::size_t ModelFloats = ConceptBiasOffset + ConceptCount * ConceptHeadCount;
constexpr std::size_t ModelBytes = ModelFloats * sizeof(float);

// The heads of one concept lie next to each other: concept 1, head 0 starts at 148032 + 2 * 384 =
// 148800.
constexpr std::size_t conceptHeadOffset(int conceptIndex, int head) {
    return ConceptHeadsOffset + (ConceptHeadCount * conceptIndex + head) * LatentSize;
}
constexpr std::size_t conceptBiasOffset(int conceptIndex, int head) {
    return ConceptBiasOffset + ConceptHeadCount * conceptIndex + head;
}

// Literal totals, so that a changed HiddenSize or LatentSize stops the build instead of silently
// shifting reads within a block of the old shape.
static_assert(FeatureBiasOffset == 147'456 && OutputWeightsOffset == 147'648);
static_assert(ConceptHeadsOffset == 148'032 && OutputBiasOffset == 151'104);
static_assert(ModelFloats == 151'113 && ModelBytes == 604'452);
// The last bias is the last float: 151105 + 2 * 3 + 1 = 151112.
static_assert(conceptBiasOffset(3, 1) == ModelFloats - 1);

// Latent predictor.
constexpr int PredictorHidden = 64;
constexpr std::size_t PredictorW1Offset = 0;
constexpr std::size_t PredictorB1Offset = PredictorW1Offset + PredictorHidden * LatentSize;
constexpr std::size_t PredictorW2Offset = PredictorB1Offset + PredictorHidden;
// W1 has 64 rows of 384 floats and W2 has 384 rows of 64, so both take 24576 floats although their
// row strides differ.
constexpr std::size_t PredictorB2Offset = PredictorW2Offset + LatentSize * PredictorHidden;
constexpr std::size_t PredictorFloats = PredictorB2Offset + LatentSize;
constexpr std::size_t PredictorBytes = PredictorFloats * sizeof(float);

static_assert(PredictorB1Offset == 24'576 && PredictorW2Offset == 24'640);
static_assert(PredictorB2Offset == 49'216 && PredictorFloats == 49'600);
static_assert(PredictorBytes == 198'400);

}  // namespace quillorn
