// Reading and writing Forsyth-Edwards Notation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "chess/board.h"

namespace chess {

// Same as b.setFen(fen): false when the text is not a usable position, and the
// board's content is then unspecified.
bool setFen(Board& b, std::string_view fen);

// Writes all six fields; the en-passant field names a square only when a
// capture there is possible, as the board keeps it.
std::string toFen(const Board& b);
// The first field alone: the pieces of a mailbox (piece codes, NoPiece for
// an empty square, a1 first).
std::string fenPlacement(std::span<const std::uint8_t, 64> mailbox);

}  // namespace chess
