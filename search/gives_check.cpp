/*
 * Decides, on the board before a move is made, whether the move would attack the other king. The
 * full test builds the occupancy the move would leave, looks for an attack by the moved piece from
 * its new square, then for own sliders whose line to the king has opened. checkSquares gathers the
 * same knowledge once for a position, for the look-up in the header, and its result holds for that
 * position alone.
 */
#include "search/gives_check.h"

#include "chess/attacks.h"
#include "chess/bitboard.h"

namespace quillorn {
namespace {

// The rook checks from its square beside the king, on the board after
// castling; the king cannot check, but its leaving may uncover an own slider.
bool castlingGivesCheck(const chess::Board& board, chess::Move move) {
    const int us = board.sideToMove;
    const chess::Square kingFrom = chess::moveFrom(move);
    const chess::Square rookFrom = chess::moveTo(move);
    // Castling is stored as the king moving to its own rook's square, so on their shared rank the
    // larger square number lies towards the h-file.
    const bool kingSide = rookFrom > kingFrom;
    const int rank = us == chess::White ? 0 : 7;
    const chess::Square kingTo = chess::makeSquare(kingSide ? 6 : 2, rank);
    const chess::Square rookTo = chess::makeSquare(kingSide ? 5 : 3, rank);
    const chess::Square king = board.kingSquare(us ^ 1);
    // Both old squares are cleared before the new ones are set, as they may coincide: a king on g1
    // castling with the rook on h1 stays on g1, and its bit must survive.
    const chess::Bitboard occupied =
        (board.occupied() ^ chess::squareBit(kingFrom) ^ chess::squareBit(rookFrom)) |
        chess::squareBit(kingTo) | chess::squareBit(rookTo);
    if (chess::rookAttacks(rookTo, occupied) & chess::squareBit(king)) return true;
    const chess::Bitboard others =
        board.colours[us] & ~chess::squareBit(kingFrom) & ~chess::squareBit(rookFrom);
    const chess::Bitboard queens = board.pieces[chess::Queen];
    return (chess::bishopAttacks(king, occupied) & others &
            (board.pieces[chess::Bishop] | queens)) ||
           (chess::rookAttacks(king, occupied) & others & (board.pieces[chess::Rook] | queens));
}

}  // namespace

bool givesCheck(const chess::Board& board, chess::Move move) {
    const int type = chess::moveType(move);
    if (type == chess::Castling) return castlingGivesCheck(board, move);
    const int us = board.sideToMove;
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    const chess::Square king = board.kingSquare(us ^ 1);
    const chess::Bitboard kingBit = chess::squareBit(king);

    // OR keeps the target's bit set on a capture, where it is set already and XOR would clear it.
    chess::Bitboard occupied = (board.occupied() ^ chess::squareBit(from)) | chess::squareBit(to);
    // The captured pawn stands one rank behind the target: a white pawn arriving on d6 (43)
    // removes the one on d5 (35).
    if (type == chess::EnPassant)
        occupied ^= chess::squareBit(us == chess::White ? to - 8 : to + 8);

    // The promotion field counts from 0 for a knight. The pawn's old square is already empty in
    // occupied, so a new queen can check back along that file.
    const int piece = type == chess::Promotion ? chess::movePromo(move) + chess::Knight
                                               : chess::typeOf(board.mailbox[from]);
    chess::Bitboard reach = 0;
    switch (piece) {
        case chess::Pawn:
            reach = chess::PawnAttacks[us][to];
            break;
        case chess::Knight:
            reach = chess::KnightAttacks[to];
            break;
        case chess::Bishop:
            reach = chess::bishopAttacks(to, occupied);
            break;
        case chess::Rook:
            reach = chess::rookAttacks(to, occupied);
            break;
        case chess::Queen:
            reach = chess::queenAttacks(to, occupied);
            break;
        default:
            break;
    }
    if (reach & kingBit) return true;

    // The board still has the mover on its old square, from where it must not count as an
    // attacker.
    const chess::Bitboard others = board.colours[us] & ~chess::squareBit(from);
    const chess::Bitboard queens = board.pieces[chess::Queen];
    return (chess::bishopAttacks(king, occupied) & others &
            (board.pieces[chess::Bishop] | queens)) ||
           (chess::rookAttacks(king, occupied) & others & (board.pieces[chess::Rook] | queens));
}

CheckSquares checkSquares(const chess::Board& board) {
    const int us = board.sideToMove;
    CheckSquares squares;
    const chess::Square king = board.kingSquare(us ^ 1);
    const chess::Bitboard occupied = board.occupied();
    squares.king = king;
    // A pawn of ours attacks the king from where the king, as our pawn, would attack.
    squares.byType[chess::Pawn] = chess::PawnAttacks[us ^ 1][king];
    squares.byType[chess::Knight] = chess::KnightAttacks[king];
    // The mover still blocks its old square here. That is harmless for a slider: if the square lay
    // between target and king, it would have been giving check already.
    squares.byType[chess::Bishop] = chess::bishopAttacks(king, occupied);
    squares.byType[chess::Rook] = chess::rookAttacks(king, occupied);
    squares.byType[chess::Queen] = squares.byType[chess::Bishop] | squares.byType[chess::Rook];

    const chess::Bitboard own = board.colours[us];
    const chess::Bitboard queens = board.pieces[chess::Queen];
    chess::Bitboard snipers = ((chess::RookRays[king] & (board.pieces[chess::Rook] | queens)) |
                               (chess::BishopRays[king] & (board.pieces[chess::Bishop] | queens))) &
                              own;
    while (snipers) {
        // Only a lone piece on the line can uncover a check: with the king on e8 and our rook on
        // e1, our knight on e4 counts, but not if a pawn also stands on e7.
        const chess::Bitboard between = chess::Between[king][chess::popLsb(snipers)] & occupied;
        if (between && !chess::moreThanOne(between)) squares.discoverers |= between & own;
    }
    return squares;
}

}  // namespace quillorn
