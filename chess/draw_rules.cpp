/*
 * Decides two kinds of draw from a board without changing it. Material is judged from piece counts
 * and bishop square colours alone. Repetition walks back through the history comparing keys, and
 * on a match takes recorded moves back on a copied mailbox to compare the actual placement.
 */
#include "chess/draw_rules.h"

#include <algorithm>
#include <array>

namespace chess {

namespace {

constexpr bool sameSquareColour(Square a, Square b) {
    // Bit 0 of a ^ b tells whether the files differ in parity, bit 3 whether the ranks do; the
    // colours match when both agree. For a1 (0) and b2 (9) both bits are 1, so the colour is the
    // same; for a1 and b1 only bit 0 is set.
    return ((a ^ b) & 1) == (((a ^ b) >> 3) & 1);
}

using Mailbox = std::array<std::uint8_t, 64>;

// Takes back one recorded move on a bare placement.
void takeBack(Mailbox& squares, const HistoryEntry& entry, int mover) {
    const auto m = static_cast<Move>(entry.move);
    if (m == NullMoveCode) return;
    const Square from = moveFrom(m);
    const Square to = moveTo(m);
    switch (moveType(m)) {
        case Normal:
            squares[from] = squares[to];
            squares[to] = entry.captured;
            break;
        case Promotion:
            squares[from] = static_cast<std::uint8_t>(pieceCode(mover, Pawn));
            squares[to] = entry.captured;
            break;
        case EnPassant:
            squares[from] = squares[to];
            squares[to] = NoPiece;
            // Flipping bit 3 steps between the target square and the captured pawn's square: 44
            // (e6) gives 36 (e5), and 20 (e3) gives 28 (e4).
            squares[to ^ 8] = static_cast<std::uint8_t>(pieceCode(mover ^ 1, Pawn));
            break;
        case Castling: {
            const int rank = rankOf(from);
            const bool kingSide = from < to;
            // Both landing squares are cleared before king and rook return, because in chess960 a
            // landing square can also be a starting square.
            squares[makeSquare(kingSide ? 5 : 3, rank)] = NoPiece;
            squares[makeSquare(kingSide ? 6 : 2, rank)] = NoPiece;
            squares[from] = static_cast<std::uint8_t>(pieceCode(mover, King));
            squares[to] = static_cast<std::uint8_t>(pieceCode(mover, Rook));
            break;
        }
    }
}

}  // namespace

bool isInsufficientMaterial(const Board& b) {
    const Bitboard occ = b.occupied();
    const int men = popCount(occ);
    if (men == 2) return true;
    if (men == 3) return (b.pieces[Knight] | b.pieces[Bishop]) != 0;
    if (men != 4) return false;

    const Bitboard bishops = b.pieces[Bishop];
    if (popCount(bishops) != 2) return false;
    const Square first = lsb(bishops);
    // Clearing the lowest set bit leaves the other bishop as the only one.
    const Square second = lsb(bishops & (bishops - 1));
    if (!sameSquareColour(first, second)) return false;
    // Either one bishop each, or both bishops with one side and a bare king
    // on the other: with four men and two kings, those are the only cases.
    return true;
}

bool isRepetition(const Board& b, int count, int startIndex) {
    const int n = static_cast<int>(b.history.size());
    if (startIndex < 0 || startIndex >= n) return false;

    const Mailbox current = std::to_array(b.mailbox);
    Mailbox replay = current;
    int replayed = n;
    int matches = 0;
    const int oldest = std::max(0, n - b.halfmoveClock - 1);
    // Steps of two visit only positions with the same side to move as at startIndex.
    for (int j = startIndex; j >= oldest; j -= 2) {
        if (b.history[j].key != b.key) continue;
        for (int d = replayed - 1; d >= j; --d) {
            // The newest entry (n - d = 1) was played by the side not to move now, and movers
            // alternate from there.
            const int mover = (n - d) % 2 == 1 ? b.sideToMove ^ 1 : b.sideToMove;
            takeBack(replay, b.history[d], mover);
        }
        // The replay continues from here at the next key match, so no move is taken back twice.
        replayed = j;
        if (replay == current && ++matches >= count) return true;
    }
    return false;
}

}  // namespace chess
