// The board: bitboards plus a mailbox, the incrementally kept Polyglot key,
// castling rights as rook files and the record of moves made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chess/bitboard.h"
#include "chess/types.h"
#include "chess/zobrist.h"

namespace chess {

// Plies since the last capture or pawn move, as far as the board counts them:
// a game of the longest fullmove number a FEN may give stays within it.
inline constexpr int MaxHalfmoveClock = 65535;

inline constexpr std::string_view StartFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class Board final {
  public:
    // History capacity reserved up front so that deep searches of long games
    // never reallocate it.
    static constexpr std::size_t HistoryCapacity = 1024;

    // An unusable FEN leaves the start position.
    explicit Board(std::string_view fen = StartFen, bool chess960 = false);
    // Copies keep the reserved history capacity.
    Board(const Board& other);
    Board& operator=(const Board&) = default;

    // Sets the position from FEN text; false when the text is not usable.
    virtual bool setFen(std::string_view fen);
    // Both keep bitboards, mailbox and key in step; sq must be empty for
    // placePiece and occupied for removePiece.
    virtual void placePiece(int piece, Square sq);
    virtual void removePiece(Square sq);

    Bitboard occupied() const { return colours[White] | colours[Black]; }
    Square kingSquare(int colour) const;

    std::vector<HistoryEntry> history;
    Bitboard pieces[6] = {};
    Bitboard colours[2] = {};
    std::uint8_t mailbox[64];
    std::uint64_t key = 0;
    std::uint8_t castling[4] = {8, 8, 8, 8};  // WK, WQ, BK, BQ: rook file, 8 = lost
    std::uint16_t plyCount = 0;
    std::uint8_t sideToMove = White;
    std::int32_t epSquare = NoSquare;
    std::uint16_t halfmoveClock = 0;  // saturates at MaxHalfmoveClock
    std::uint8_t chess960 = 0;
    Bitboard castlingPaths[4] = {};
    std::string fen;
};

inline void Board::placePiece(int piece, Square sq) {
    const Bitboard bit = squareBit(sq);
    pieces[typeOf(piece)] |= bit;
    colours[colourOf(piece)] |= bit;
    mailbox[sq] = static_cast<std::uint8_t>(piece);
    key ^= PieceKeys[piece][sq];
}

inline void Board::removePiece(Square sq) {
    const int piece = mailbox[sq];
    const Bitboard bit = squareBit(sq);
    pieces[typeOf(piece)] ^= bit;
    colours[colourOf(piece)] ^= bit;
    mailbox[sq] = NoPiece;
    key ^= PieceKeys[piece][sq];
}

inline Square Board::kingSquare(int colour) const {
    return lsb(pieces[King] & colours[colour]);
}

}  // namespace chess
