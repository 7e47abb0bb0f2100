#include "eval/selective_accumulator.h"

#include <algorithm>
#include <bit>

namespace quillorn {

namespace {

void addRow(std::int16_t* values, const std::int16_t* row) {
    for (int i = 0; i < SelectiveHidden; ++i)
        values[i] = static_cast<std::int16_t>(values[i] + row[i]);
}

void subtractRow(std::int16_t* values, const std::int16_t* row) {
    for (int i = 0; i < SelectiveHidden; ++i)
        values[i] = static_cast<std::int16_t>(values[i] - row[i]);
}

void buildPerspective(SelectiveAccumulator& slot, const chess::Board& board,
                      const SelectiveWeights& weights, int perspective) {
    const SelectiveView view = weights.view(perspective, board.kingSquare(perspective));
    slot.view[perspective] = view;
    std::int16_t* values = slot.values[perspective];
    for (int i = 0; i < SelectiveHidden; ++i) values[i] = weights.featureBias[i];
    for (chess::Bitboard occupied = board.occupied(); occupied; occupied &= occupied - 1) {
        const int square = std::countr_zero(occupied);
        addRow(values,
               weights.featureRow(selectiveRow(perspective, view, board.mailbox[square], square)));
    }
}

// The perspective's sums for the board, from the cache's entry of its view:
// the entry takes the board's pieces, then the slot takes the entry's sums.
void refreshPerspective(SelectiveAccumulator& slot, const chess::Board& board,
                        const SelectiveWeights& weights, int perspective,
                        SelectiveRefreshCache& cache) {
    if (cache.weights != &weights) {
        for (auto& side : cache.entries) {
            for (auto& entry : side) entry.built = false;
        }
        cache.weights = &weights;
    }
    const SelectiveView view = weights.view(perspective, board.kingSquare(perspective));
    SelectiveRefreshCache::Entry& entry =
        cache.entries[perspective][view.bucket * 2 + ((view.flip & 7) != 0)];
    if (!entry.built) {
        for (int i = 0; i < SelectiveHidden; ++i) entry.values[i] = weights.featureBias[i];
        for (chess::Bitboard& pieces : entry.pieces) pieces = 0;
        entry.built = true;
    }
    for (int piece = 0; piece < 12; ++piece) {
        const chess::Bitboard now =
            board.pieces[chess::typeOf(piece)] & board.colours[chess::colourOf(piece)];
        const chess::Bitboard before = entry.pieces[piece];
        for (chess::Bitboard gone = before & ~now; gone; gone &= gone - 1) {
            const int square = std::countr_zero(gone);
            subtractRow(entry.values,
                        weights.featureRow(selectiveRow(perspective, view, piece, square)));
        }
        for (chess::Bitboard added = now & ~before; added; added &= added - 1) {
            const int square = std::countr_zero(added);
            addRow(entry.values,
                   weights.featureRow(selectiveRow(perspective, view, piece, square)));
        }
        entry.pieces[piece] = now;
    }
    slot.view[perspective] = view;
    std::copy_n(entry.values, SelectiveHidden, slot.values[perspective]);
}

// Out of line, so that the incremental loop stays small.
[[gnu::noinline]] void rebuildPerspective(SelectiveAccumulator& slot, const chess::Board& board,
                                          const SelectiveWeights& weights, int perspective,
                                          SelectiveRefreshCache* cache) {
    if (cache != nullptr) {
        refreshPerspective(slot, board, weights, perspective, *cache);
    } else {
        buildPerspective(slot, board, weights, perspective);
    }
}

template <int Count>
void updatePerspective(std::int16_t* child, const std::int16_t* parent,
                       const std::int16_t* const* rows, SelectiveKernel kernel) {
#ifdef QUILLORN_SELECTIVE_VECTOR
    if (kernel == SelectiveKernel::Vector) {
        updateLanesVector<Count, SelectiveHidden>(child, parent, rows);
        return;
    }
#endif
    (void)kernel;
    updateLanesScalar<Count, SelectiveHidden>(child, parent, rows);
}

// Where the moving piece lands: the move's target, but castling puts the
// king on the g- or c-file wherever it started, as chess960 needs (the
// target is then its own rook).
int landingSquare(chess::Move move) {
    const int from = chess::moveFrom(move);
    const int to = chess::moveTo(move);
    if (chess::moveType(move) != chess::Castling) return to;
    return chess::makeSquare(to > from ? 6 : 2, chess::rankOf(from));
}

}  // namespace

void buildSelectiveAccumulator(SelectiveAccumulator& slot, const chess::Board& board,
                               const SelectiveWeights& weights) {
    for (int perspective = 0; perspective < 2; ++perspective) {
        buildPerspective(slot, board, weights, perspective);
    }
}

bool selectiveRefreshes(const AccumulatorChange& change, const SelectiveWeights& weights) {
    if (change.moved == chess::NoPiece || chess::typeOf(change.moved) != chess::King ||
        !weights.kingViews) {
        return false;
    }
    const int side = chess::colourOf(change.moved);
    return weights.view(side, chess::moveFrom(change.move)) !=
           weights.view(side, landingSquare(change.move));
}

void applySelectiveChange(SelectiveAccumulator& child, const SelectiveAccumulator& parent,
                          const AccumulatorChange& change, const chess::Board& board,
                          const SelectiveWeights& weights, SelectiveKernel kernel,
                          SelectiveRefreshCache* cache) {
    if (change.move == chess::NoMove) {  // a null move changes no piece
        child = parent;
        return;
    }
    const chess::Move move = change.move;
    const int from = chess::moveFrom(move);
    const int to = chess::moveTo(move);
    const int type = chess::moveType(move);
    const bool castling = type == chess::Castling;
    const int moved = change.moved;
    const int captured = change.captured;  // the own rook when castling
    const int captureSquare = type == chess::EnPassant ? (to ^ 8) : to;
    const int placed = type == chess::Promotion ? moved + chess::movePromo(move) + 1 : moved;
    const int destination = landingSquare(move);
    const int rookDestination = chess::makeSquare(to > from ? 5 : 3, chess::rankOf(from));
    const int rowCount = castling ? 4 : captured != chess::NoPiece ? 3 : 2;
    const int refreshed = selectiveRefreshes(change, weights) ? chess::colourOf(moved)
                                                              : -1;  // the mover's perspective

    for (int k = 0; k < 2; ++k) {
        if (k == refreshed) continue;
        const SelectiveView view = parent.view[k];
        child.view[k] = view;
        const auto row = [&](int piece, int square) {
            return weights.featureRow(selectiveRow(k, view, piece, square));
        };
        const std::int16_t* rows[4] = {row(moved, from), row(placed, destination), nullptr,
                                       nullptr};
        if (rowCount > 2) rows[2] = row(captured, captureSquare);
        if (rowCount > 3) rows[3] = row(captured, rookDestination);
        if (rowCount == 2) {
            updatePerspective<2>(child.values[k], parent.values[k], rows, kernel);
        } else if (rowCount == 3) {
            updatePerspective<3>(child.values[k], parent.values[k], rows, kernel);
        } else {
            updatePerspective<4>(child.values[k], parent.values[k], rows, kernel);
        }
    }
    if (refreshed >= 0) [[unlikely]] {
        rebuildPerspective(child, board, weights, refreshed, cache);
    }
}

}  // namespace quillorn
