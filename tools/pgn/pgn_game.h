// A game as PGN holds it: the tag pairs in file order, the start position
// and the moves of the main line.
#pragma once

#include <string>
#include <vector>

#include "chess/types.h"

namespace pgn {

struct Tag {
    std::string name;
    std::string value;
};

struct PgnMove {
    chess::Move move;
    std::string san;  // as the reader writes it with toSan, check marks included
};

struct PgnGame {
    int number = 0;  // 1-based position of the game in its file
    std::vector<Tag> tags;
    std::string startFen;  // the FEN tag of a SetUp game, else the start position
    // A Variant tag of Chess960: castling rights name rook files (X-FEN or
    // Shredder-FEN), castling is the king taking its own rook in UCI.
    bool chess960 = false;
    std::vector<PgnMove> moves;
    std::string result;  // "1-0", "0-1", "1/2-1/2" or "*"
    // Empty for a sound game; otherwise what stopped the reader, e.g.
    // "game 3, ply 17: illegal move Nf9". `moves` then holds the plies before.
    std::string error;

    // The value of the first tag called `name`, or an empty string.
    std::string tag(const std::string& name) const;
};

}  // namespace pgn
