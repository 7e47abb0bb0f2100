/*
 * Turns a packed position into the row numbers that select the network's feature weights, and its
 * piece count into an output bucket. One pass unpacks the pieces and finds both kings; only then
 * can each perspective's view be chosen and the pieces mapped to rows.
 */
#include "tools/train/selective_features.h"

#include <bit>

#include "chess/types.h"
#include "eval/selective_accumulator.h"

namespace quillorn::train {

SelectiveFeatureRows selectiveFeatureRows(const selfplay::PackedPosition& p,
                                          const SelectiveKingLayout& kings) {
    int squares[32];
    int pieces[32];
    int kingSquares[2] = {0, 0};
    int count = 0;
    for (std::uint64_t rest = p.occupancy; rest != 0; rest &= rest - 1, ++count) {
        squares[count] = std::countr_zero(rest);
        // Pieces lie in square order, two to a byte, low half first: the piece at count 5 is the
        // high four bits of pieces[2].
        pieces[count] = (p.pieces[count / 2] >> (4 * (count % 2))) & 15;
        if (chess::typeOf(pieces[count]) == chess::King) {
            kingSquares[chess::colourOf(pieces[count])] = squares[count];
        }
    }
    // Entries past count stay unset, so readers must stop at count.
    SelectiveFeatureRows features;
    features.count = count;
    for (int perspective = 0; perspective < 2; ++perspective) {
        const SelectiveView view = selectiveView(kings, perspective, kingSquares[perspective]);
        for (int i = 0; i < count; ++i) {
            features.rows[perspective][i] = selectiveRow(perspective, view, pieces[i], squares[i]);
        }
    }
    return features;
}

int selectiveOutputBucketOf(const selfplay::PackedPosition& p) {
    return selectiveOutputBucket(std::popcount(p.occupancy));
}

}  // namespace quillorn::train
