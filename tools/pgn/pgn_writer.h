// Writing a game as PGN text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/pgn/pgn_game.h"

namespace pgn {

// A main-line move with what a reader may attach to it: a suffix
// annotation, a comment, and one alternative move (a variation of a single
// move) with its own comment. Comments are written without their braces and
// must hold no '}'.
struct AnnotatedMove {
    std::string san;
    std::string suffix;  // "?!", "?", "??", "!", "!!", "!?" or ""
    std::string comment;
    std::string alternativeSan;  // "" for no variation
    std::string alternativeComment;
};

// The tags in the order given, a blank line, then the moves numbered from
// the start position's move number and side to move (a black move after a
// comment or variation carries its number too, "12..."), each move's suffix,
// comment and variation after it, `comment` in braces when not empty, and
// the result; movetext lines stay under 80 characters unless one token is
// longer, and the game ends with a blank line.
std::string formatGame(const std::vector<Tag>& tags, std::string_view startFen,
                       const std::vector<AnnotatedMove>& moves, const std::string& comment,
                       const std::string& result);

// The same for bare SAN moves.
std::string formatGame(const std::vector<Tag>& tags, std::string_view startFen,
                       const std::vector<std::string>& sanMoves, const std::string& comment,
                       const std::string& result);

}  // namespace pgn
