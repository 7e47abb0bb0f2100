#include "eval/accumulator.h"

#include <bit>

#include "eval/dot.h"
#include "eval/piece_square.h"
#include "eval/weights.h"

#ifdef __AVX__
#include <immintrin.h>
#endif

namespace quillorn {

namespace {

const float* rowOf(int perspective, int piece, int square) {
    return featureRow(featureRowIndex(perspective, piece, square));
}

// Rows per perspective, alternately taken off and put on: the moved piece
// off its square, the placed piece on its destination, then the captured
// piece off and, for castling, the rook on its new square.
using RowSet = const float* [2][4];

#ifdef __AVX__
// Eight floats of one perspective of the child, in the order below.
template <int Count>
inline __m256 childLanes(const float* parent, const float* const* r, int i) {
    __m256 v = _mm256_sub_ps(_mm256_load_ps(parent + i), _mm256_load_ps(r[0] + i));
    v = _mm256_add_ps(v, _mm256_load_ps(r[1] + i));
    if constexpr (Count > 2) v = _mm256_sub_ps(v, _mm256_load_ps(r[2] + i));
    if constexpr (Count > 3) v = _mm256_add_ps(v, _mm256_load_ps(r[3] + i));
    return v;
}
#endif

// child = parent - rows[0] + rows[1] (- rows[2] (+ rows[3])), element by
// element in that order, so the vector and the scalar forms give the same
// floats. With fused multiply-add, the side `side` perspective goes first
// and the output head's dot product for it is summed along, clipped values
// in the evaluation's order: the chain of multiply-adds runs beside the
// update instead of after it (without fused multiply-add `side` is unused).
template <int Count>
void applyRows(Accumulator& child, const Accumulator& parent, const RowSet& rows,
               [[maybe_unused]] int side) {
#ifdef QUILLORN_HAS_AVX2_FMA
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const float* weight = outputWeights();
    __m256 sums = zero;
    for (const int k : {side, side ^ 1}) {
        for (int i = 0; i < HiddenSize; i += 8, weight += 8) {
            const __m256 v = childLanes<Count>(parent.perspective[k], rows[k], i);
            _mm256_store_ps(child.perspective[k] + i, v);
            const __m256 x = _mm256_min_ps(_mm256_max_ps(v, zero), one);
            sums = _mm256_fmadd_ps(x, _mm256_load_ps(weight), sums);
        }
    }
    child.sideDot = combineLanes(sums);
    child.dotColour = side;
#elif defined(__AVX__)
    child.dotColour = -1;
    for (int i = 0; i < HiddenSize; i += 8) {
        for (int k = 0; k < 2; ++k) {
            _mm256_store_ps(child.perspective[k] + i,
                            childLanes<Count>(parent.perspective[k], rows[k], i));
        }
    }
#else
    child.dotColour = -1;
    for (int i = 0; i < HiddenSize; ++i) {
        for (int k = 0; k < 2; ++k) {
            const float* const* r = rows[k];
            float v = parent.perspective[k][i] - r[0][i];
            v = v + r[1][i];
            if constexpr (Count > 2) v = v - r[2][i];
            if constexpr (Count > 3) v = v + r[3][i];
            child.perspective[k][i] = v;
        }
    }
#endif
}

}  // namespace

void buildAccumulator(Accumulator& slot, const chess::Board& board) {
    const float* bias = featureBias();
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < HiddenSize; ++i) slot.perspective[k][i] = bias[i];
    }
    slot.pstMg = 0;
    slot.pstEg = 0;
    slot.dotColour = -1;
    for (chess::Bitboard occupied = board.occupied(); occupied; occupied &= occupied - 1) {
        const int square = std::countr_zero(occupied);
        const int piece = board.mailbox[square];
        for (int k = 0; k < 2; ++k) {
            const float* row = rowOf(k, piece, square);
            for (int i = 0; i < HiddenSize; ++i) slot.perspective[k][i] += row[i];
        }
        slot.pstMg += PieceSquareTables[0][piece][square];
        slot.pstEg += PieceSquareTables[1][piece][square];
    }
}

AccumulatorChange accumulatorChange(const chess::Board& board, chess::Move move) {
    const int type = chess::moveType(move);
    const int captureSquare =
        type == chess::EnPassant ? (chess::moveTo(move) ^ 8) : chess::moveTo(move);
    AccumulatorChange change;
    change.move = move;
    change.moved = board.mailbox[chess::moveFrom(move)];
    change.captured = board.mailbox[captureSquare];  // the own rook when castling
    change.sideAfter = static_cast<std::uint8_t>(board.sideToMove ^ 1);
    return change;
}

void applyChange(Accumulator& child, const Accumulator& parent, const AccumulatorChange& change) {
    const chess::Move move = change.move;
    const int from = chess::moveFrom(move);
    const int to = chess::moveTo(move);
    const int type = chess::moveType(move);
    const bool castling = type == chess::Castling;
    const int moved = change.moved;
    const int captureSquare = type == chess::EnPassant ? (to ^ 8) : to;
    const int captured = change.captured;
    const int placed = type == chess::Promotion ? moved + chess::movePromo(move) + 1 : moved;
    // Castling lands king and rook on the g- and f-file (c- and d-file on the
    // queen side) wherever they started, as chess960 needs.
    const int rank = chess::rankOf(from);
    const int destination = castling ? chess::makeSquare(to > from ? 6 : 2, rank) : to;
    const int rookDestination = chess::makeSquare(to > from ? 5 : 3, rank);
    const int rowCount = castling ? 4 : captured != chess::NoPiece ? 3 : 2;

    const auto childSum = [&](int phase, std::int32_t parentSum) {
        const auto& table = PieceSquareTables[phase];
        std::int32_t sum = parentSum + table[placed][destination] - table[moved][from];
        if (rowCount > 2) sum -= table[captured][captureSquare];
        if (rowCount > 3) sum += table[captured][rookDestination];
        return sum;
    };
    child.pstMg = childSum(0, parent.pstMg);
    child.pstEg = childSum(1, parent.pstEg);

    RowSet rows = {};
    for (int k = 0; k < 2; ++k) {
        rows[k][0] = rowOf(k, moved, from);
        rows[k][1] = rowOf(k, placed, destination);
        if (rowCount > 2) rows[k][2] = rowOf(k, captured, captureSquare);
        if (rowCount > 3) rows[k][3] = rowOf(k, captured, rookDestination);
    }
    const int side = change.sideAfter;  // to move in the child
    if (rowCount == 2) {
        applyRows<2>(child, parent, rows, side);
    } else if (rowCount == 3) {
        applyRows<3>(child, parent, rows, side);
    } else {
        applyRows<4>(child, parent, rows, side);
    }
}

void updateAccumulator(Accumulator& child, const Accumulator& parent, const chess::Board& board,
                       chess::Move move) {
    applyChange(child, parent, accumulatorChange(board, move));
}

}  // namespace quillorn
