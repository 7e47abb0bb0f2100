// The selective search's own evaluation network: its shape, its integer
// scales and the byte layout of its block. The trainer writes this block and
// the engine reads it, so both take every number from here.
//
// Inputs: for each perspective, 768 piece-square features (own pieces 0-5,
// the other side's 6-11, times 64 squares, the board flipped top to bottom
// for black), one set per king bucket of that perspective's king, with the
// board mirrored left to right while that king stands on files e-h.
// Hidden: SelectiveHidden int16 sums per perspective, squared clipped
// activation clamp(x, 0, QA)^2. Output: one linear head per output bucket
// (chosen by the number of pieces), side to move's half first.
//
// Block (little-endian, back to back):
//   SelectiveHeader                                   64 bytes
//   feature weights int16 [InputBuckets * 768][Hidden]
//   feature bias    int16 [Hidden]
//   output weights  int16 [OutputBuckets][2 * Hidden]
//   output bias     int32 [OutputBuckets]
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillorn {

constexpr int SelectiveHidden = 512;
constexpr int SelectiveFeatures = 768;
constexpr int SelectiveOutputBuckets = 8;

// King buckets by the perspective's own king square (flipped for black, then
// mirrored to files a-d); one bucket: the king's square does not matter.
constexpr int SelectiveInputBuckets = 1;
constexpr bool SelectiveMirrored = false;
constexpr std::array<std::uint8_t, 64> SelectiveKingBucket{};

constexpr int SelectiveQA = 255;     // accumulator units per 1.0
constexpr int SelectiveQB = 64;      // output-weight units per 1.0
constexpr int SelectiveScale = 400;  // centipawns per unit of network output
// Quantized output weights stay within +-127, so that a clipped activation
// (at most QA) times a weight fits in 16 bits.
constexpr int SelectiveOutputWeightLimit = 127;

struct SelectiveHeader {
    char magic[8];  // "QLSNET1" and a zero
    std::uint32_t inputBuckets;
    std::uint32_t hidden;
    std::uint32_t outputBuckets;
    std::uint32_t qa;
    std::uint32_t qb;
    std::uint32_t scale;
    std::uint32_t mirrored;
    std::uint8_t reserved[28];  // zero
};
static_assert(sizeof(SelectiveHeader) == 64);

constexpr std::size_t SelectiveFeatureWeightsOffset = sizeof(SelectiveHeader);
constexpr std::size_t SelectiveFeatureBiasOffset =
    SelectiveFeatureWeightsOffset +
    std::size_t{2} * SelectiveInputBuckets * SelectiveFeatures * SelectiveHidden;
constexpr std::size_t SelectiveOutputWeightsOffset =
    SelectiveFeatureBiasOffset + std::size_t{2} * SelectiveHidden;
constexpr std::size_t SelectiveOutputBiasOffset =
    SelectiveOutputWeightsOffset + std::size_t{2} * SelectiveOutputBuckets * 2 * SelectiveHidden;
constexpr std::size_t SelectiveBlockBytes =
    SelectiveOutputBiasOffset + std::size_t{4} * SelectiveOutputBuckets;

// The output bucket of a position with `pieces` pieces on the board (kings
// included, 2..32).
constexpr int selectiveOutputBucket(int pieces) {
    return (pieces - 2) * SelectiveOutputBuckets / 31;
}
static_assert(selectiveOutputBucket(2) == 0 && selectiveOutputBucket(32) == 7);

}  // namespace quillorn
