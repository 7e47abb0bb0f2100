// Whether a move checks the opponent's king, decided on the board before the
// move is made, so that pruning can spare checks without making every move.
#pragma once

#include "chess/board.h"
#include "chess/types.h"

namespace quillorn {

// What a node needs to answer "does this move check?" for many moves: the
// squares from which each piece type of the side to move would attack the
// other king, and the own pieces that shield it from an own slider.
struct CheckSquares {
    chess::Bitboard byType[6] = {};  // king: none
    chess::Bitboard discoverers = 0;
    chess::Square king = chess::NoSquare;
};

CheckSquares checkSquares(const chess::Board& board);

// Direct checks by the moved (or promoted) piece, discovered checks by
// sliders behind it, en passant and castling (the rook's check) included.
bool givesCheck(const chess::Board& board, chess::Move move);
// The same from the node's check squares: a table look-up for ordinary moves.
bool givesCheck(const chess::Board& board, const CheckSquares& squares, chess::Move move);

}  // namespace quillorn
