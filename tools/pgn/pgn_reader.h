// Reading every game of a PGN file: tag pairs, SetUp/FEN start positions,
// Chess960 games (a Variant tag such as "Chess960" or "Fischerandom") and the
// main line's moves in SAN; a UTF-8 byte-order mark, comments, variations,
// NAGs, move-suffix annotations, "e.p." suffixes and escape lines are skipped.
#pragma once

#include <istream>
#include <vector>

#include "tools/pgn/pgn_game.h"

namespace pgn {

// A game whose FEN cannot be used or whose movetext names a move that is not
// legal keeps what came before, carries the reason in `error`, and the reader
// goes on with the next game. Text without any tag or move yields no game.
std::vector<PgnGame> readPgn(std::istream& in);

}  // namespace pgn
