// One finished game as PGN text.
#pragma once

#include <string>

#include "tools/match/game.h"

namespace match {

std::string resultText(Outcome outcome);

// `date` as "YYYY.MM.DD"; `round` is the game's number in the match.
std::string formatPgn(const GameRecord& game, int round, const std::string& date);

}  // namespace match
