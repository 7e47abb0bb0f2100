/*
 * Translates between move text and 16-bit move codes. Parsing needs the board, since the text
 * alone does not tell castling or en passant from a plain move; printing works from the code's own
 * type bits.
 */
#include "chess/notation.h"

#include <cctype>
#include <cstdlib>

namespace chess {

namespace {

// Position is the promotion field of a move code, so the order is fixed: 'q' is found at 3, and 3
// prints as 'q'.
constexpr std::string_view PromotionLetters = "nbrq";

// The square named by two characters, or NoSquare.
Square parseSquare(char file, char rank) {
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return NoSquare;
    return makeSquare(file - 'a', rank - '1');
}

}  // namespace

Move parseUciMove(const Board& b, std::string_view text) {
    if (text.size() < 4 || text.size() > 5) return NoMove;
    const Square from = parseSquare(text[0], text[1]);
    const Square to = parseSquare(text[2], text[3]);
    if (from == NoSquare || to == NoSquare) return NoMove;

    if (text.size() == 5) {
        // Some GUIs write the promotion piece in upper case.
        const auto promo = PromotionLetters.find(
            static_cast<char>(std::tolower(static_cast<unsigned char>(text[4]))));
        if (promo == std::string_view::npos) return NoMove;
        return makeMoveCode(from, to, Promotion, static_cast<int>(promo));
    }

    const int piece = b.mailbox[from];
    // An empty origin must leave here: typeOf(12) is 0, which would pass for a pawn below.
    if (piece == NoPiece) return makeMoveCode(from, to);
    const int type = typeOf(piece);
    // Chess960 writes castling as the king taking its own rook, which no
    // other move can be.
    if (b.chess960) {
        if (type == King && b.mailbox[to] == pieceCode(colourOf(piece), Rook))
            return makeMoveCode(from, to, Castling);
    } else if (type == King && rankOf(from) == rankOf(to) &&
               std::abs(fileOf(to) - fileOf(from)) == 2) {
        const bool kingSide = to > from;
        const int right = 2 * colourOf(piece) + (kingSide ? 0 : 1);
        // With e1g1, 6 > 4 picks right 0 and the rook's file, 7 from the corner, giving e1h1. If
        // the right is gone, the corner still yields a castling code, which isLegal rejects.
        const int rookFile = b.castling[right] != 8 ? b.castling[right] : (kingSide ? 7 : 0);
        return makeMoveCode(from, makeSquare(rookFile, rankOf(from)), Castling);
    }
    // The file test keeps a straight push onto the square a normal move; NoSquare (64) never
    // equals a parsed square.
    if (type == Pawn && to == b.epSquare && fileOf(from) != fileOf(to))
        return makeMoveCode(from, to, EnPassant);
    return makeMoveCode(from, to);
}

std::string moveToUci(Move m, bool chess960) {
    if (m == NoMove) return "0000";
    const Square from = moveFrom(m);
    Square to = moveTo(m);
    // The code holds the rook's square, so e1h1 prints as e1g1 and e1a1 as e1c1.
    if (moveType(m) == Castling && !chess960) to = makeSquare(to > from ? 6 : 2, rankOf(from));
    std::string text{static_cast<char>('a' + fileOf(from)), static_cast<char>('1' + rankOf(from)),
                     static_cast<char>('a' + fileOf(to)), static_cast<char>('1' + rankOf(to))};
    if (moveType(m) == Promotion) text += PromotionLetters[movePromo(m)];
    return text;
}

}  // namespace chess
