// Position keys: the Polyglot numbers rearranged by this kit's piece codes,
// and the key of a board computed from scratch.
#pragma once

#include <array>
#include <cstdint>

#include "chess/polyglot_random.h"
#include "chess/types.h"

namespace chess {

class Board;

namespace detail {

// Polyglot orders kinds black pawn, white pawn, black knight, ...; a piece
// code is 6 * colour + type.
constexpr std::array<std::array<std::uint64_t, 64>, 12> buildPieceKeys() {
    std::array<std::array<std::uint64_t, 64>, 12> keys{};
    for (int code = 0; code < 12; ++code) {
        const int kind = 2 * typeOf(code) + (colourOf(code) == White ? 1 : 0);
        for (int s = 0; s < 64; ++s) keys[code][s] = PolyglotRandom[64 * kind + s];
    }
    return keys;
}

}  // namespace detail

inline constexpr std::array<std::array<std::uint64_t, 64>, 12> PieceKeys = detail::buildPieceKeys();

// Index 0..3: white short, white long, black short, black long (the order of
// Board::castling).
constexpr std::uint64_t castlingKey(int right) {
    return PolyglotRandom[768 + right];
}
constexpr std::uint64_t epFileKey(int file) {
    return PolyglotRandom[772 + file];
}
inline constexpr std::uint64_t WhiteToMoveKey = PolyglotRandom[780];

std::uint64_t computeKey(const Board& b);

}  // namespace chess
