// The selective search's network weights: the block linked into the program,
// checked against the layout and copied into 64-byte aligned tensors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "chess/types.h"
#include "eval/selective_net_layout.h"

namespace quillorn {

// How a perspective sees the board: its king's input bucket, and the square
// xor that turns a board square into its own (56 flips black's view top to
// bottom, 7 mirrors it left to right).
struct SelectiveView {
    std::uint8_t bucket = 0;
    std::uint8_t flip = 0;

    friend bool operator==(SelectiveView, SelectiveView) = default;
};

constexpr SelectiveView selectiveView(const SelectiveKingLayout& layout, int perspective,
                                      int kingSquare) {
    int flip = perspective == chess::White ? 0 : 56;
    if (layout.mirrored && ((kingSquare ^ flip) & 7) >= 4) flip |= 7;
    return {layout.bucket[static_cast<std::size_t>(kingSquare ^ flip)],
            static_cast<std::uint8_t>(flip)};
}

// Room for the feature rows of the layout with the most buckets.
constexpr int SelectiveMaxRows = SelectiveMaxInputBuckets * SelectiveFeatures;

struct SelectiveWeights {
    // The rows of layout->buckets buckets are used, the rest are zero.
    alignas(64) std::array<std::int16_t, SelectiveMaxRows * SelectiveHidden> featureWeights;
    alignas(64) std::array<std::int16_t, SelectiveHidden> featureBias;
    // Per output bucket: the side to move's half, then the other side's.
    alignas(
        64) std::array<std::int16_t, SelectiveOutputBuckets * 2 * SelectiveHidden> outputWeights;
    alignas(64) std::array<std::int32_t, SelectiveOutputBuckets> outputBias;

    // The block's king layout, and each perspective's view by its king's
    // square, looked up when a king moves.
    const SelectiveKingLayout* layout = &SelectiveFlatKings;
    // Whether a king's square can change its perspective's view at all.
    bool kingViews = false;
    std::array<std::array<SelectiveView, 64>, 2> views{};

    const std::int16_t* featureRow(int row) const {
        return featureWeights.data() + static_cast<std::ptrdiff_t>(row) * SelectiveHidden;
    }
    const std::int16_t* outputRow(int bucket) const {
        return outputWeights.data() + bucket * 2 * SelectiveHidden;
    }
    SelectiveView view(int perspective, int kingSquare) const {
        return views[static_cast<std::size_t>(perspective)][static_cast<std::size_t>(kingSquare)];
    }
};

// Why `block` is refused (its size, its header, a king layout this build
// does not know, or an output weight beyond SelectiveOutputWeightLimit), or
// empty when it fits the layout.
std::string checkSelectiveBlock(std::span<const unsigned char> block);
// The tensors of a block that checkSelectiveBlock accepts.
std::unique_ptr<SelectiveWeights> readSelectiveBlock(std::span<const unsigned char> block);

// The block as linked into the program.
std::span<const unsigned char> embeddedSelectiveBlock();

// Owner of the loaded weights: null until loadSelectiveNet has run, constant
// afterwards.
extern std::unique_ptr<SelectiveWeights> selectiveBuffer;

// Reads the embedded block; a refused block ends the program with its reason
// on standard error, since a build carries exactly one.
void loadSelectiveNet();

inline const SelectiveWeights& selectiveWeights() {
    return *selectiveBuffer;
}

}  // namespace quillorn
