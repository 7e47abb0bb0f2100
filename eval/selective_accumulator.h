// The selective network's first layer for one ply: int16 sums for both
// perspectives, built from a board or derived from the parent ply's through
// what the move changed.
#pragma once

#include <cstdint>

#include "chess/board.h"
#include "eval/accumulator.h"
#include "eval/selective_net.h"
#include "eval/selective_simd.h"

namespace quillorn {

// Feature row of a piece on a square in a perspective: own pieces first,
// then the other side's, in the perspective's king bucket.
constexpr int selectiveRow(int perspective, SelectiveView view, int piece, int square) {
    const int own = perspective == chess::White ? piece : (piece + 6) % 12;
    return view.bucket * SelectiveFeatures + own * 64 + (square ^ view.flip);
}

struct alignas(64) SelectiveAccumulator {
    std::int16_t values[2][SelectiveHidden];  // 0: white's perspective, 1: black's
    SelectiveView view[2];
};

// A thread's last sums of each perspective in each view (king bucket and
// mirror side), with the pieces they hold: a perspective whose king changes
// its view starts from that view's entry and adds or takes away only the
// pieces that differ, far fewer than a position's, instead of summing every
// piece afresh. Entries are built on first use and belong to one set of
// weights.
struct SelectiveRefreshCache {
    struct alignas(64) Entry {
        std::int16_t values[SelectiveHidden];
        chess::Bitboard pieces[12];  // by piece code
        bool built = false;
    };
    const SelectiveWeights* weights = nullptr;
    Entry entries[2][SelectiveMaxInputBuckets * 2];  // by perspective, bucket and mirror side
};

// Which form of the inner loops to run: the widest vector form the build
// has (the scalar one where it has none), or the scalar one.
enum class SelectiveKernel { Vector, Scalar };

void buildSelectiveAccumulator(SelectiveAccumulator& slot, const chess::Board& board,
                               const SelectiveWeights& weights);

// Whether the move moves a king to a square that changes its own
// perspective's view, so that the child rebuilds that perspective.
bool selectiveRefreshes(const AccumulatorChange& change, const SelectiveWeights& weights);

// Derives child from parent for a change (a null move's, without a move,
// copies it); `board` is the child's position, read only for a perspective
// that selectiveRefreshes rebuilds, through `cache` where one is given.
void applySelectiveChange(SelectiveAccumulator& child, const SelectiveAccumulator& parent,
                          const AccumulatorChange& change, const chess::Board& board,
                          const SelectiveWeights& weights,
                          SelectiveKernel kernel = SelectiveKernel::Vector,
                          SelectiveRefreshCache* cache = nullptr);

}  // namespace quillorn
