// Standard algebraic notation: writing a legal move, and finding the legal
// move that SAN text names.
#pragma once

#include <string>
#include <string_view>

#include "chess/board.h"

namespace pgn {

// `move` must be legal on `board`.
std::string toSan(const chess::Board& board, chess::Move move);

// The legal move whose SAN is `text`, check and mate marks and an "e.p."
// suffix aside, castling also written with zeros; chess::NoMove when no legal
// move matches.
chess::Move fromSan(const chess::Board& board, std::string_view text);

}  // namespace pgn
