// First-layer sums of the evaluation network for one ply, kept incrementally
// along the search line, with the two piece-square sums.
#pragma once

#include <cstdint>

#include "chess/board.h"

namespace quillorn {

constexpr int HiddenSize = 192;
constexpr int LatentSize = 2 * HiddenSize;
constexpr int MaxPly = 92;
constexpr int StackSlots = MaxPly + 1;

struct alignas(32) Accumulator {
    float perspective[2][HiddenSize];  // 0: white's point of view, 1: black's
    std::int32_t pstMg;
    std::int32_t pstEg;
    // The output head's dot product for colour dotColour (-1: none), summed
    // in the evaluation's own order while an update made the sums.
    float sideDot;
    std::int32_t dotColour = -1;
};

// Feature row of a piece on a square for one perspective: black's point of
// view swaps the colours and mirrors the board top to bottom.
constexpr int featureRowIndex(int perspective, int piece, int square) {
    return perspective == 0 ? piece * 64 + square : ((piece + 6) % 12) * 64 + (square ^ 56);
}

// Rebuilds a slot from scratch: bias, then one row per piece in square order.
void buildAccumulator(Accumulator& slot, const chess::Board& board);
// What a move changes in the sums, read from the board before the move: it
// lets a search derive the child's slot later, only if it is evaluated.
struct AccumulatorChange {
    chess::Move move = chess::NoMove;
    std::uint8_t moved = chess::NoPiece;
    std::uint8_t captured = chess::NoPiece;  // the own rook when castling
    std::uint8_t sideAfter = 0;
};

AccumulatorChange accumulatorChange(const chess::Board& board, chess::Move move);
void applyChange(Accumulator& child, const Accumulator& parent, const AccumulatorChange& change);
// Derives child from parent for `move`, reading the board before the move;
// where the vector path exists, also the child's side-to-move dot product.
void updateAccumulator(Accumulator& child, const Accumulator& parent, const chess::Board& board,
                       chess::Move move);

}  // namespace quillorn
