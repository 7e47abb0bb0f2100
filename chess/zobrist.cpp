/*
 * XORs one number per piece on its square, castling right held, en-passant file and White's turn.
 */
#include "chess/zobrist.h"

#include "chess/bitboard.h"
#include "chess/board.h"

namespace chess {

std::uint64_t computeKey(const Board& b) {
    std::uint64_t key = 0;
    for (Square s = 0; s < 64; ++s) {
        if (b.mailbox[s] != NoPiece) key ^= PieceKeys[b.mailbox[s]][s];
    }
    for (int right = 0; right < 4; ++right) {
        if (b.castling[right] != 8) key ^= castlingKey(right);
    }
    // Counts whenever the square is set, even if no pawn can capture there.
    if (b.epSquare != NoSquare) key ^= epFileKey(fileOf(b.epSquare));
    if (b.sideToMove == White) key ^= WhiteToMoveKey;
    return key;
}

}  // namespace chess
