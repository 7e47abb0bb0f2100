// An analysed game as annotated PGN: the game's tags and main line with the
// engine's evaluation after every move (the played move's score in the
// search of the position it was played in) as a [%eval ...] comment (pawns with
// two decimals or #N for a mate, white's point of view), the suffix ?!, ?
// or ?? on judged moves, and the engine's best move as a one-move variation
// where a move was judged.
#pragma once

#include <string>

#include "tools/analyse/game_analysis.h"

namespace analyse {

// "0.31", "-1.25", "#3", "#-2".
std::string evalComment(const Evaluation& e);

// `annotator` goes into an Annotator tag when the game has none.
std::string annotatedPgn(const GameAnalysis& game, const std::string& annotator);

}  // namespace analyse
