// Standard algebraic notation for the PGN output.
#pragma once

#include <string>

#include "chess/board.h"

namespace match {

// `move` must be legal on `board`.
std::string toSan(const chess::Board& board, chess::Move move);

}  // namespace match
