// Whether a move checks the opponent's king, decided on the board before the
// move is made, so that pruning can spare checks without making every move.
#pragma once

#include "chess/attacks.h"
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
// The same from the node's check squares: a table look-up for ordinary moves
// (inline, as the picker asks it of every late quiet move).
inline bool givesCheck(const chess::Board& board, const CheckSquares& squares, chess::Move move) {
    // A promotion checks along the file it leaves open, en passant and
    // castling empty two squares: those few take the full test.
    if (chess::moveType(move) != chess::Normal) return givesCheck(board, move);
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    if (squares.byType[chess::typeOf(board.mailbox[from])] & chess::squareBit(to)) return true;
    // A shielding piece uncovers the check unless it stays on the line.
    return (squares.discoverers & chess::squareBit(from)) &&
           !(chess::Line[squares.king][from] & chess::squareBit(to));
}

}  // namespace quillorn
