// The engine's view of the rules kit: each side-aware operation picks its
// white or black form by the board's side to move.
#pragma once

#include "chess/chess.h"

namespace quillorn {

inline void generateLegalMoves(chess::MoveList& list, const chess::Board& b) {
    if (b.sideToMove == chess::White)
        chess::generateLegalMoves<chess::White>(list, b, chess::AllPieces);
    else
        chess::generateLegalMoves<chess::Black>(list, b, chess::AllPieces);
}

// Captures (en passant included) and promotions, in generateLegalMoves order.
inline void generateTacticalMoves(chess::MoveList& list, const chess::Board& b) {
    if (b.sideToMove == chess::White)
        chess::generateTacticalMoves<chess::White>(list, b);
    else
        chess::generateTacticalMoves<chess::Black>(list, b);
}

// The other legal moves: non-captures other than promotions, castling included.
inline void generateQuietMoves(chess::MoveList& list, const chess::Board& b) {
    if (b.sideToMove == chess::White)
        chess::generateQuietMoves<chess::White>(list, b);
    else
        chess::generateQuietMoves<chess::Black>(list, b);
}

inline bool hasLegalMove(const chess::Board& b) {
    return b.sideToMove == chess::White ? chess::hasLegalMove<chess::White>(b, chess::AllPieces)
                                        : chess::hasLegalMove<chess::Black>(b, chess::AllPieces);
}

inline bool isLegal(const chess::Board& b, chess::Move m) {
    return b.sideToMove == chess::White ? chess::isLegal<chess::White>(b, m)
                                        : chess::isLegal<chess::Black>(b, m);
}

inline bool inCheck(const chess::Board& b) {
    return chess::isAttacked(b, b.kingSquare(b.sideToMove), b.sideToMove ^ 1);
}

}  // namespace quillorn
