// UCI coordinate notation: "e2e4", "e7e8q", castling written as the king's
// two-square step ("e1g1"), or in chess960 as the king taking its own rook
// ("e1h1", "b1a1").
#pragma once

#include <string>
#include <string_view>

#include "chess/board.h"

namespace chess {

// Decodes text against b without checking legality; 0 when the text is not 4
// or 5 characters, names a square outside a1..h8 or has a fifth character
// other than n, b, r, q (in either case). A king's two-square step (on a chess960 board: a
// king moving onto its own rook) becomes king-onto-rook castling, a pawn move
// onto the en-passant square an en-passant capture, and a move with a fifth
// letter a promotion.
Move parseUciMove(const Board& b, std::string_view text);

// "0000" for NoMove; castling prints the king's destination unless chess960.
std::string moveToUci(Move m, bool chess960 = false);

}  // namespace chess
