// Basic encodings shared by the rules kit and the engine: squares, colours,
// piece codes, 16-bit moves and the fixed-size move list.
#pragma once

#include <cstdint>
#include <string_view>

namespace chess {

using Bitboard = std::uint64_t;
using Square = int;  // 0 = a1 ... 63 = h8; 64 = no square
using Move = std::uint16_t;

constexpr Square NoSquare = 64;

enum Color : int { White = 0, Black = 1 };

// Piece type 0..5 (pawn..king); piece code = 6 * colour + type; 12 = empty.
enum PieceType : int { Pawn = 0, Knight, Bishop, Rook, Queen, King };
constexpr std::uint8_t NoPiece = 12;

constexpr int pieceCode(int colour, int type) {
    return 6 * colour + type;
}
constexpr int typeOf(int code) {
    return code % 6;
}
constexpr int colourOf(int code) {
    return code / 6;
}

// FEN letter of each piece code (white upper case); the first six are the types.
constexpr std::string_view PieceLetters = "PNBRQKpnbrqk";

// Piece masks for move generation (bit per moving piece type).
constexpr int AllPieces = 63;

// Move layout: bits 0-5 to, 6-11 from, 12-13 promotion (N,B,R,Q), 14-15 type.
enum MoveType : int { Normal = 0, Promotion = 1, EnPassant = 2, Castling = 3 };
constexpr Move NoMove = 0;
constexpr Move NullMoveCode = 65;

constexpr Move makeMoveCode(Square from, Square to, int type = Normal, int promo = 0) {
    return static_cast<Move>(to | (from << 6) | (promo << 12) | (type << 14));
}
constexpr Square moveTo(std::uint32_t m) {
    return static_cast<Square>(m & 63);
}
constexpr Square moveFrom(std::uint32_t m) {
    return static_cast<Square>((m >> 6) & 63);
}
constexpr int movePromo(std::uint32_t m) {
    return static_cast<int>((m >> 12) & 3);
}
constexpr int moveType(std::uint32_t m) {
    return static_cast<int>((m >> 14) & 3);
}

// 256 slots: a move in the low 16 bits, an ordering score in the high 16 bits.
struct MoveList {
    std::uint32_t moves[256];
    std::uint32_t count = 0;

    void push(Move m) { moves[count++] = m; }
    Move move(std::uint32_t i) const { return static_cast<Move>(moves[i]); }
};

// What makeMove records so that unmakeMove can restore the position exactly.
struct HistoryEntry {
    std::uint64_t key;
    std::uint8_t castling[4];
    std::int32_t epSquare;
    std::uint16_t halfmoveClock;
    std::uint8_t captured;
    std::uint32_t move;
};

}  // namespace chess
