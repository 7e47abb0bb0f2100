// Words the page and the progress lines share.
#pragma once

#include <string>
#include <utility>

#include "tools/pgn/pgn_game.h"

namespace analyse {

// "1 ply", "5 plies": `n` with the singular or the plural.
std::string counted(long long n, const char* one, const char* many);

// "White – Black" when a player tag is set ("?" for the other), else the
// Event tag, else "" (an unset tag or one holding "?" counts as missing).
std::string gameTitle(const pgn::PgnGame& game);

// The full-move number of a FEN and whether white is to move.
std::pair<int, bool> moveOf(const std::string& fen);

}  // namespace analyse
