#include "chess/fen.h"

#include <algorithm>
#include <array>

#include "chess/movegen.h"

namespace chess {

namespace {

constexpr std::string_view CastlingLetters = "KQkq";
constexpr int MaxFullmove = 32767;  // keeps the ply count within 16 bits

// Up to six whitespace-separated fields; false when there are more.
bool splitFields(std::string_view text, std::array<std::string_view, 6>& fields, int& count) {
    count = 0;
    std::size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(" \t", pos);
        if (pos == std::string_view::npos) return true;
        if (count == 6) return false;
        const std::size_t end = std::min(text.find_first_of(" \t", pos), text.size());
        fields[count++] = text.substr(pos, end - pos);
        pos = end;
    }
}

// A decimal counter of digits only, saturating at limit.
bool parseCounter(std::string_view text, int limit, int& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = std::min(limit, 10 * value + (c - '0'));
    }
    return true;
}

bool parsePlacement(Board& b, std::string_view placement) {
    int rank = 7;
    int file = 0;
    for (const char c : placement) {
        if (c == '/') {
            if (file != 8 || rank == 0) return false;
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return false;
        } else {
            const auto piece = PieceLetters.find(c);
            if (piece == std::string_view::npos || file == 8) return false;
            b.placePiece(static_cast<int>(piece), makeSquare(file++, rank));
        }
    }
    return rank == 0 && file == 8;
}

// One king each, at most eight pawns, no more promoted pieces than missing
// pawns (so at most sixteen men, and move lists cannot overflow), no pawn on
// the first or last rank.
bool materialIsPossible(const Board& b) {
    if (b.pieces[Pawn] & (Rank1 | Rank8)) return false;
    for (int colour = White; colour <= Black; ++colour) {
        const auto count = [&](int type) { return popCount(b.pieces[type] & b.colours[colour]); };
        if (count(King) != 1 || count(Pawn) > 8) return false;
        const int promoted = std::max(0, count(Queen) - 1) + std::max(0, count(Rook) - 2) +
                             std::max(0, count(Bishop) - 2) + std::max(0, count(Knight) - 2);
        if (promoted > 8 - count(Pawn)) return false;
    }
    return true;
}

// The rook a castling letter names, or none when the right is to be dropped.
struct CastlingLetter {
    bool known = false;  // false: not a castling letter at all
    int right = 0;
    int rookFile = 8;  // 8: king or rook not where the right needs them
};

// Standard chess: K, Q, k, q, with king and rook on their home squares.
CastlingLetter standardLetter(const Board& b, char c) {
    const auto index = CastlingLetters.find(c);
    if (index == std::string_view::npos) return {};
    const int right = static_cast<int>(index);
    const int colour = right / 2;
    const int rank = colour == White ? 0 : 7;
    const int rookFile = (right & 1) ? 0 : 7;
    const bool home = b.mailbox[makeSquare(4, rank)] == pieceCode(colour, King) &&
                      b.mailbox[makeSquare(rookFile, rank)] == pieceCode(colour, Rook);
    return {true, right, home ? rookFile : 8};
}

// Chess960: X-FEN letters (K and Q name the outermost rook on that side of
// the king) and Shredder-FEN file letters (A..H white, a..h black). The king
// must stand on its first rank and the named rook on the same rank.
CastlingLetter chess960Letter(const Board& b, char c) {
    const bool white = (c >= 'A' && c <= 'H') || c == 'K' || c == 'Q';
    const bool black = (c >= 'a' && c <= 'h') || c == 'k' || c == 'q';
    if (!white && !black) return {};
    const int colour = white ? White : Black;
    const int rank = colour == White ? 0 : 7;
    const Square king = b.kingSquare(colour);
    if (rankOf(king) != rank) return {true, 2 * colour, 8};
    const int kingFile = fileOf(king);
    const auto ownRook = [&](int file) {
        return b.mailbox[makeSquare(file, rank)] == pieceCode(colour, Rook);
    };

    const char lower = static_cast<char>(c | 0x20);
    if (lower == 'k' || lower == 'q') {
        const bool kingSide = lower == 'k';
        const int right = 2 * colour + (kingSide ? 0 : 1);
        const int step = kingSide ? -1 : 1;
        for (int file = kingSide ? 7 : 0; file != kingFile; file += step) {
            if (ownRook(file)) return {true, right, file};
        }
        return {true, right, 8};
    }
    const int file = lower - 'a';
    const int right = 2 * colour + (file < kingFile ? 1 : 0);
    return {true, right, ownRook(file) ? file : 8};
}

// Each right at most once. A right whose king and rook are not where it
// needs them is dropped rather than refused.
bool parseCastling(Board& b, std::string_view field) {
    if (field == "-") return true;
    for (const char c : field) {
        const CastlingLetter letter = b.chess960 ? chess960Letter(b, c) : standardLetter(b, c);
        if (!letter.known || b.castling[letter.right] != 8) return false;
        if (letter.rookFile == 8) continue;
        const int right = letter.right;
        const int rank = right < 2 ? 0 : 7;
        const Square kingFrom = b.kingSquare(right / 2);
        const Square rookFrom = makeSquare(letter.rookFile, rank);
        b.castling[right] = static_cast<std::uint8_t>(letter.rookFile);
        const Square kingTo = makeSquare((right & 1) ? 2 : 6, rank);
        const Square rookTo = makeSquare((right & 1) ? 3 : 5, rank);
        b.castlingPaths[right] =
            (Between[kingFrom][rookFrom] | Between[kingFrom][kingTo] | squareBit(kingTo) |
             Between[rookFrom][rookTo] | squareBit(rookTo)) &
            ~(squareBit(kingFrom) | squareBit(rookFrom));
        b.key ^= castlingKey(right);
    }
    return true;
}

// The square must lie behind a pawn of the side that just moved, with it and
// the pawn's starting square empty. It is kept only when a pawn of the side to
// move can take there.
bool parseEnPassant(Board& b, std::string_view field) {
    if (field == "-") return true;
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h') return false;
    const int us = b.sideToMove;
    const char expectedRank = us == White ? '6' : '3';
    if (field[1] != expectedRank) return false;
    const Square ep = makeSquare(field[0] - 'a', field[1] - '1');
    const int forward = us == White ? 8 : -8;
    const Bitboard occ = b.occupied();
    if (b.mailbox[ep - forward] != pieceCode(us ^ 1, Pawn) ||
        (occ & (squareBit(ep) | squareBit(ep + forward)))) {
        return false;
    }
    if (PawnAttacks[us ^ 1][ep] & b.pieces[Pawn] & b.colours[us]) {
        b.epSquare = ep;
        b.key ^= epFileKey(fileOf(ep));
    }
    return true;
}

void clearBoard(Board& b) {
    b.history.clear();
    std::fill(std::begin(b.pieces), std::end(b.pieces), Bitboard{0});
    std::fill(std::begin(b.colours), std::end(b.colours), Bitboard{0});
    std::fill(std::begin(b.mailbox), std::end(b.mailbox), NoPiece);
    std::fill(std::begin(b.castling), std::end(b.castling), std::uint8_t{8});
    std::fill(std::begin(b.castlingPaths), std::end(b.castlingPaths), Bitboard{0});
    b.key = 0;
    b.epSquare = NoSquare;
    b.sideToMove = White;
    b.halfmoveClock = 0;
    b.plyCount = 0;
}

// X-FEN: the right's own letter, unless a chess960 right belongs to a rook
// with another rook of its side further out, which the file letter names.
char castlingLetter(const Board& b, int right) {
    if (!b.chess960) return CastlingLetters[right];
    const int colour = right / 2;
    const int rank = colour == White ? 0 : 7;
    const int file = b.castling[right];
    const bool kingSide = (right & 1) == 0;
    for (int outer = kingSide ? 7 : 0; outer != file; outer += kingSide ? -1 : 1) {
        if (b.mailbox[makeSquare(outer, rank)] == pieceCode(colour, Rook))
            return static_cast<char>((colour == White ? 'A' : 'a') + file);
    }
    return CastlingLetters[right];
}

}  // namespace

bool Board::setFen(std::string_view text) {
    std::array<std::string_view, 6> fields{"", "w", "-", "-", "0", "1"};
    int count = 0;
    if (!splitFields(text, fields, count) || count == 0) return false;

    clearBoard(*this);
    if (!parsePlacement(*this, fields[0]) || !materialIsPossible(*this)) return false;

    if (fields[1] != "w" && fields[1] != "b") return false;
    sideToMove = fields[1] == "w" ? White : Black;
    if (sideToMove == White) key ^= WhiteToMoveKey;
    if (isAttacked(*this, kingSquare(sideToMove ^ 1), sideToMove)) return false;

    if (!parseCastling(*this, fields[2]) || !parseEnPassant(*this, fields[3])) return false;

    int halfmove = 0;
    int fullmove = 0;
    if (!parseCounter(fields[4], MaxHalfmoveClock, halfmove) ||
        !parseCounter(fields[5], MaxFullmove, fullmove))
        return false;
    halfmoveClock = static_cast<std::uint16_t>(halfmove);
    plyCount = static_cast<std::uint16_t>(2 * (std::max(fullmove, 1) - 1) + sideToMove);

    fen.assign(text);
    return true;
}

bool setFen(Board& b, std::string_view fen) {
    return b.setFen(fen);
}

std::string fenPlacement(std::span<const std::uint8_t, 64> mailbox) {
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int piece = mailbox[makeSquare(file, rank)];
            if (piece == NoPiece) {
                ++empty;
                continue;
            }
            if (empty) text += static_cast<char>('0' + empty);
            empty = 0;
            text += PieceLetters[piece];
        }
        if (empty) text += static_cast<char>('0' + empty);
        if (rank) text += '/';
    }
    return text;
}

std::string toFen(const Board& b) {
    std::string text = fenPlacement(b.mailbox);
    text += b.sideToMove == White ? " w " : " b ";
    const std::size_t castlingStart = text.size();
    for (int right = 0; right < 4; ++right) {
        if (b.castling[right] != 8) text += castlingLetter(b, right);
    }
    if (text.size() == castlingStart) text += '-';
    text += ' ';
    if (b.epSquare == NoSquare) {
        text += '-';
    } else {
        text += static_cast<char>('a' + fileOf(b.epSquare));
        text += static_cast<char>('1' + rankOf(b.epSquare));
    }
    // Saturates where setFen does, so that a board's own FEN always reads back
    // the same, however many moves were made after the largest move number.
    const int fullmove = std::min(b.plyCount / 2 + 1, MaxFullmove);
    text += ' ' + std::to_string(b.halfmoveClock) + ' ' + std::to_string(fullmove);
    return text;
}

}  // namespace chess
