// The selective search's own evaluation network: its shape, its integer
// scales and the byte layout of its block. The trainer writes this block and
// the engine reads it, so both take every number from here.
//
// Inputs: for each perspective, 768 piece-square features (own pieces 0-5,
// the other side's 6-11, times 64 squares, the board flipped top to bottom
// for black), one set per king bucket of that perspective's king, in a
// mirrored layout with the board mirrored left to right while that king
// stands on files e-h (SelectiveKingLayout).
// Hidden: SelectiveHidden int16 sums per perspective, squared clipped
// activation clamp(x, 0, QA)^2. Output: one linear head per output bucket
// (chosen by the number of pieces), side to move's half first.
//
// Block (little-endian, back to back):
//   SelectiveHeader                                   64 bytes
//   feature weights int16 [inputBuckets * 768][Hidden]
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

// How a perspective's own king picks its set of feature rows: a bucket by
// the king's square as that perspective sees it (flipped top to bottom for
// black), and, when mirrored, the whole board mirrored left to right while
// that king stands on files e-h, so that only files a-d pick buckets. A block
// names its layout by its bucket count and mirror flag; each layout has a
// bucket count of its own, which is what the trainer's checkpoints record.
struct SelectiveKingLayout {
    const char* name;  // what the trainer's --king-buckets takes
    int buckets;
    bool mirrored;
    std::array<std::uint8_t, 64> bucket;  // by the king's own square, a1 first
};

// The first shape: the king's square does not matter.
inline constexpr SelectiveKingLayout SelectiveFlatKings{"1", 1, false, {}};
// Mirrored, so by files a-d: the corners and wings of the back rank apart
// from its centre, the second rank, and the rest.
constexpr std::array<std::uint8_t, 64> SelectiveKingSquares4{
    0, 0, 1, 1, 1, 1, 0, 0,  // rank 1
    2, 2, 2, 2, 2, 2, 2, 2,  //
    3, 3, 3, 3, 3, 3, 3, 3,  //
    3, 3, 3, 3, 3, 3, 3, 3,  //
    3, 3, 3, 3, 3, 3, 3, 3,  //
    3, 3, 3, 3, 3, 3, 3, 3,  //
    3, 3, 3, 3, 3, 3, 3, 3,  //
    3, 3, 3, 3, 3, 3, 3, 3,  // rank 8
};
// Finer: each square of the back rank (a1, b1, c1, d1 and their mirror
// images), the second rank by wing and centre, the third and fourth ranks,
// and the far half.
constexpr std::array<std::uint8_t, 64> SelectiveKingSquares8{
    0, 1, 2, 3, 3, 2, 1, 0,  // rank 1
    4, 4, 5, 5, 5, 5, 4, 4,  //
    6, 6, 6, 6, 6, 6, 6, 6,  //
    6, 6, 6, 6, 6, 6, 6, 6,  //
    7, 7, 7, 7, 7, 7, 7, 7,  //
    7, 7, 7, 7, 7, 7, 7, 7,  //
    7, 7, 7, 7, 7, 7, 7, 7,  //
    7, 7, 7, 7, 7, 7, 7, 7,  // rank 8
};
inline constexpr SelectiveKingLayout SelectiveKings4{"4", 4, true, SelectiveKingSquares4};
inline constexpr SelectiveKingLayout SelectiveKings8{"8", 8, true, SelectiveKingSquares8};
inline constexpr std::array<const SelectiveKingLayout*, 3> SelectiveKingLayouts{
    &SelectiveFlatKings, &SelectiveKings4, &SelectiveKings8};
constexpr int SelectiveMaxInputBuckets = 8;

// The layout with this many buckets, or null.
constexpr const SelectiveKingLayout* selectiveKingLayout(int buckets) {
    for (const SelectiveKingLayout* layout : SelectiveKingLayouts) {
        if (layout->buckets == buckets) return layout;
    }
    return nullptr;
}

constexpr bool wellFormed(const SelectiveKingLayout& layout) {
    if (layout.buckets < 1 || layout.buckets > SelectiveMaxInputBuckets) return false;
    if (selectiveKingLayout(layout.buckets) != &layout) return false;  // its count is its own
    bool used[SelectiveMaxInputBuckets] = {};
    for (int square = 0; square < 64; ++square) {
        const int bucket = layout.bucket[static_cast<std::size_t>(square)];
        if (bucket >= layout.buckets) return false;
        // A mirrored layout gives a square and its mirror image one bucket.
        if (layout.mirrored && bucket != layout.bucket[static_cast<std::size_t>(square ^ 7)]) {
            return false;
        }
        used[bucket] = true;
    }
    for (int bucket = 0; bucket < layout.buckets; ++bucket) {
        if (!used[bucket]) return false;
    }
    return true;
}
static_assert(wellFormed(SelectiveFlatKings) && wellFormed(SelectiveKings4) &&
              wellFormed(SelectiveKings8));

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

// Where each tensor of a block with `inputBuckets` king buckets starts, and
// the block's size.
struct SelectiveBlockOffsets {
    std::size_t featureWeights = sizeof(SelectiveHeader);
    std::size_t featureBias;
    std::size_t outputWeights;
    std::size_t outputBias;
    std::size_t bytes;
};

constexpr SelectiveBlockOffsets selectiveBlockOffsets(int inputBuckets) {
    SelectiveBlockOffsets at;
    at.featureBias = at.featureWeights + std::size_t{2} * static_cast<std::size_t>(inputBuckets) *
                                             SelectiveFeatures * SelectiveHidden;
    at.outputWeights = at.featureBias + std::size_t{2} * SelectiveHidden;
    at.outputBias =
        at.outputWeights + std::size_t{2} * SelectiveOutputBuckets * 2 * SelectiveHidden;
    at.bytes = at.outputBias + std::size_t{4} * SelectiveOutputBuckets;
    return at;
}

// The output bucket of a position with `pieces` pieces on the board (kings
// included, 2..32).
constexpr int selectiveOutputBucket(int pieces) {
    return (pieces - 2) * SelectiveOutputBuckets / 31;
}
static_assert(selectiveOutputBucket(2) == 0 && selectiveOutputBucket(32) == 7);

}  // namespace quillorn
