/*
 * Plays and takes back moves on a board in place. Making a move first pushes a history entry with
 * the key, castling rights, en-passant square and halfmove clock, then changes the board while
 * XORing each difference into the key. Unmaking moves the pieces back and copies those saved
 * fields from the entry, so the old key is not recomputed. Moves must therefore be unmade in
 * reverse order, each with the same move that was made.
 */
#include "chess/makemove.h"

#include <cstring>

#include "chess/attacks.h"

namespace chess {

namespace {

// Four bytes of 8, one per lost right, so the whole castling array can be tested with one
// comparison in either byte order.
constexpr std::uint32_t NoRights = 0x08080808;

// The squares king and rook land on when castling onto the rook on rookFrom.
struct CastlingTargets {
    Square king;
    Square rook;
};

// Castling is encoded as the king moving onto its own rook, and the side follows from which square
// is higher. King on 4 (e1) with rook on 7 (h1) gives king 6 and rook 5; with rook on 0 (a1) it
// gives 2 and 3.
constexpr CastlingTargets castlingTargets(Square kingFrom, Square rookFrom) {
    const int rank = rankOf(kingFrom);
    return rookFrom > kingFrom ? CastlingTargets{makeSquare(6, rank), makeSquare(5, rank)}
                               : CastlingTargets{makeSquare(2, rank), makeSquare(3, rank)};
}

// Must run before the board changes, since it saves the state to return to. The captured piece is
// filled in later through the returned reference, which stays valid until the history next grows
// or shrinks.
HistoryEntry& pushHistory(Board& b, Move m) {
    HistoryEntry& entry = b.history.emplace_back();
    entry.key = b.key;
    std::memcpy(entry.castling, b.castling, sizeof entry.castling);
    entry.epSquare = b.epSquare;
    entry.halfmoveClock = b.halfmoveClock;
    entry.captured = NoPiece;
    entry.move = m;
    return entry;
}

void restoreFromHistory(Board& b, const HistoryEntry& entry) {
    b.key = entry.key;
    std::memcpy(b.castling, entry.castling, sizeof b.castling);
    b.epSquare = entry.epSquare;
    b.halfmoveClock = entry.halfmoveClock;
}

void dropCastlingRight(Board& b, int right) {
    // The key is toggled by XOR, so dropping a right twice would put it back into the key.
    if (b.castling[right] == 8) return;
    b.castling[right] = 8;
    b.key ^= castlingKey(right);
}

// A move from or to a rook's home square ends that rook's right; any king
// move ends both of its side's rights. Kings and rooks that still hold a
// right stand on their first rank, so other moves are passed over at once.
void updateCastlingRights(Board& b, int piece, Square from, Square to) {
    if (!((squareBit(from) | squareBit(to)) & (Rank1 | Rank8))) return;
    std::uint32_t rights;
    std::memcpy(&rights, b.castling, sizeof rights);
    if (rights == NoRights) return;
    if (typeOf(piece) == King) {
        dropCastlingRight(b, 2 * colourOf(piece));
        dropCastlingRight(b, 2 * colourOf(piece) + 1);
    }
    // Runs after a king move as well, because the king may have captured a rook that holds an
    // enemy right. Testing the target square is what ends a right when its rook is captured.
    for (int right = 0; right < 4; ++right) {
        if (b.castling[right] == 8) continue;
        const Square rook = makeSquare(b.castling[right], right < 2 ? 0 : 7);
        if (from == rook || to == rook) dropCastlingRight(b, right);
    }
}

void switchSide(Board& b) {
    b.sideToMove ^= 1;
    b.key ^= WhiteToMoveKey;
}

}  // namespace

void makeMove(Board& b, Move m) {
    const Square from = moveFrom(m);
    const Square to = moveTo(m);
    const int piece = b.mailbox[from];
    const int us = b.sideToMove;
    HistoryEntry& entry = pushHistory(b, m);

    if (b.epSquare != NoSquare) {
        // The old square leaves the key before any new one enters; it is valid for one reply only.
        b.key ^= epFileKey(fileOf(b.epSquare));
        b.epSquare = NoSquare;
    }

    // Stays NoPiece when castling, although the target square holds the mover's own rook, so
    // castling does not reset the halfmove clock.
    int captured = NoPiece;
    switch (moveType(m)) {
        case Normal:
            captured = b.mailbox[to];
            if (captured != NoPiece) b.removePiece(to);
            b.removePiece(from);
            b.placePiece(piece, to);
            // The en-passant square is kept only when an enemy pawn stands
            // ready to take, as the Polyglot key defines it.
            if (typeOf(piece) == Pawn && (from ^ to) == 16) {
                // The midpoint is the square jumped over: 12 (e2) to 28 (e4) gives 20 (e3). The
                // squares our own pawn would attack from there are those from which an enemy pawn
                // can take on it.
                const Square passed = (from + to) / 2;
                if (PawnAttacks[us][passed] & b.pieces[Pawn] & b.colours[us ^ 1]) {
                    b.epSquare = passed;
                    b.key ^= epFileKey(fileOf(passed));
                }
            }
            break;
        case Promotion:
            captured = b.mailbox[to];
            if (captured != NoPiece) b.removePiece(to);
            b.removePiece(from);
            // The promotion field counts upward from Knight, so 0 means a knight.
            b.placePiece(pieceCode(us, Knight + movePromo(m)), to);
            break;
        case EnPassant:
            captured = b.mailbox[to ^ 8];
            // The captured pawn stands beside the starting square, not on the target, so it is
            // removed separately.
            b.removePiece(to ^ 8);
            b.removePiece(from);
            b.placePiece(piece, to);
            break;
        case Castling: {
            const int rook = b.mailbox[to];
            const CastlingTargets targets = castlingTargets(from, to);
            // Both pieces are lifted before either is placed, since in chess960 the king may land
            // on the rook's square or the reverse. The rook's code was read above, while it was
            // still on the board.
            b.removePiece(from);
            b.removePiece(to);
            b.placePiece(piece, targets.king);
            b.placePiece(rook, targets.rook);
            break;
        }
    }
    entry.captured = static_cast<std::uint8_t>(captured);

    if (typeOf(piece) == Pawn || captured != NoPiece)
        b.halfmoveClock = 0;
    else if (b.halfmoveClock < MaxHalfmoveClock)
        ++b.halfmoveClock;
    updateCastlingRights(b, piece, from, to);
    switchSide(b);
    ++b.plyCount;
}

void unmakeMove(Board& b, Move m) {
    // The reference is used until the end, so the entry is popped last.
    const HistoryEntry& entry = b.history.back();
    const Square from = moveFrom(m);
    const Square to = moveTo(m);
    // The side to move is still the opponent of the player whose move is undone.
    const int us = b.sideToMove ^ 1;

    switch (moveType(m)) {
        case Normal: {
            const int piece = b.mailbox[to];
            b.removePiece(to);
            b.placePiece(piece, from);
            if (entry.captured != NoPiece) b.placePiece(entry.captured, to);
            break;
        }
        case Promotion:
            b.removePiece(to);
            // The promoted piece is discarded and a pawn put back, as the move's origin held one.
            b.placePiece(pieceCode(us, Pawn), from);
            if (entry.captured != NoPiece) b.placePiece(entry.captured, to);
            break;
        case EnPassant:
            b.removePiece(to);
            b.placePiece(pieceCode(us, Pawn), from);
            b.placePiece(entry.captured, to ^ 8);
            break;
        case Castling: {
            const CastlingTargets targets = castlingTargets(from, to);
            b.removePiece(targets.king);
            b.removePiece(targets.rook);
            b.placePiece(pieceCode(us, King), from);
            b.placePiece(pieceCode(us, Rook), to);
            break;
        }
    }

    b.sideToMove = static_cast<std::uint8_t>(us);
    // Has to follow the piece changes: removePiece and placePiece alter the key as they go, and
    // the saved key overwrites the result.
    restoreFromHistory(b, entry);
    --b.plyCount;
    b.history.pop_back();
}

// Passes the turn without moving a piece. The halfmove clock stays as it is, while the en-passant
// chance expires as after any move.
void makeNullMove(Board& b) {
    pushHistory(b, NullMoveCode);
    if (b.epSquare != NoSquare) {
        b.key ^= epFileKey(fileOf(b.epSquare));
        b.epSquare = NoSquare;
    }
    switchSide(b);
    ++b.plyCount;
}

void unmakeNullMove(Board& b) {
    b.sideToMove ^= 1;
    // No piece moved, so the saved fields, the side to move and the ply count are all there is to
    // restore.
    restoreFromHistory(b, b.history.back());
    --b.plyCount;
    b.history.pop_back();
}

}  // namespace chess
