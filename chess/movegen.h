// Legal move generation and legality tests. The side-aware operations come in
// a white and a black form; callers pick one by the board's side to move.
#pragma once

#include "chess/attacks.h"
#include "chess/board.h"

namespace chess {

// Bit per moving piece type in a generation mask: pawn 1, knight 2, ... king 32.
constexpr int pieceMaskBit(int type) {
    return 1 << type;
}

// Pieces of both colours that attack s when the board is occupied by occ.
inline Bitboard attackersTo(const Board& b, Square s, Bitboard occ) {
    const Bitboard pawns = b.pieces[Pawn];
    return (PawnAttacks[White][s] & pawns & b.colours[Black]) |
           (PawnAttacks[Black][s] & pawns & b.colours[White]) |
           (KnightAttacks[s] & b.pieces[Knight]) | (KingAttacks[s] & b.pieces[King]) |
           (bishopAttacks(s, occ) & (b.pieces[Bishop] | b.pieces[Queen])) |
           (rookAttacks(s, occ) & (b.pieces[Rook] | b.pieces[Queen]));
}

inline bool isAttacked(const Board& b, Square s, int byColour) {
    return (attackersTo(b, s, b.occupied()) & b.colours[byColour]) != 0;
}

// Clears list, then appends every legal move whose moving piece type is in
// pieceMask. Promotions come as queen, rook, bishop, knight.
template <Color Us>
void generateLegalMoves(MoveList& list, const Board& b, int pieceMask);

// Clears list, then appends the legal captures (en passant included) and
// promotions, in the order generateLegalMoves lists them.
template <Color Us>
void generateTacticalMoves(MoveList& list, const Board& b);

// Clears list, then appends the legal moves generateTacticalMoves leaves out
// (non-captures other than promotions, castling included), in the order
// generateLegalMoves lists them.
template <Color Us>
void generateQuietMoves(MoveList& list, const Board& b);

// True when some legal move of a piece type in pieceMask exists.
template <Color Us>
bool hasLegalMove(const Board& b, int pieceMask);

// True exactly when m (its low 16 bits) is a move generateLegalMoves lists.
template <Color Us>
bool isLegal(const Board& b, Move m);

extern template void generateLegalMoves<White>(MoveList&, const Board&, int);
extern template void generateLegalMoves<Black>(MoveList&, const Board&, int);
extern template void generateTacticalMoves<White>(MoveList&, const Board&);
extern template void generateTacticalMoves<Black>(MoveList&, const Board&);
extern template void generateQuietMoves<White>(MoveList&, const Board&);
extern template void generateQuietMoves<Black>(MoveList&, const Board&);
extern template bool hasLegalMove<White>(const Board&, int);
extern template bool hasLegalMove<Black>(const Board&, int);
extern template bool isLegal<White>(const Board&, Move);
extern template bool isLegal<Black>(const Board&, Move);

}  // namespace chess
