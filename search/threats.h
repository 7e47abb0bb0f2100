// The squares the side not to move attacks. A quiet move's history is kept
// apart by whether it leaves or enters such a square: stepping away from an
// attack and stepping into one are different moves even between the same
// squares.
#pragma once

#include "chess/attacks.h"
#include "chess/bitboard.h"
#include "chess/board.h"

namespace quillorn {

template <chess::Color Them>
chess::Bitboard attackedBy(const chess::Board& board) {
    const chess::Bitboard own = board.colours[Them];
    const chess::Bitboard occupied = board.occupied();
    const chess::Bitboard pawns = board.pieces[chess::Pawn] & own;
    chess::Bitboard attacked = chess::captureWest<Them>(pawns) | chess::captureEast<Them>(pawns);
    attacked |= chess::KingAttacks[board.kingSquare(Them)];
    for (chess::Bitboard b = board.pieces[chess::Knight] & own; b;) {
        attacked |= chess::KnightAttacks[chess::popLsb(b)];
    }
    const chess::Bitboard queens = board.pieces[chess::Queen];
    for (chess::Bitboard b = (board.pieces[chess::Bishop] | queens) & own; b;) {
        attacked |= chess::bishopAttacks(chess::popLsb(b), occupied);
    }
    for (chess::Bitboard b = (board.pieces[chess::Rook] | queens) & own; b;) {
        attacked |= chess::rookAttacks(chess::popLsb(b), occupied);
    }
    return attacked;
}

inline chess::Bitboard threatenedSquares(const chess::Board& board) {
    return board.sideToMove == chess::White ? attackedBy<chess::Black>(board)
                                            : attackedBy<chess::White>(board);
}

}  // namespace quillorn
