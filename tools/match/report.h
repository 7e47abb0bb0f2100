// The text the match prints: one line per finished game and the summary.
#pragma once

#include <array>
#include <string>

#include "tools/match/game.h"
#include "tools/match/stats.h"

namespace match {

struct MatchTotals {
    Tally tally;                       // engine 1's point of view
    std::array<int, 2> timeLosses{};   // per engine
    std::array<std::string, 2> names;  // engine 1, engine 2
};

// Engine 1's share of one game: 1, 0.5 or 0.
double engine1Points(const GameRecord& game, bool engine1White);

// `gameNumber` is the game's place in the schedule, `finished` how many
// games are done with this one.
std::string progressLine(int gameNumber, int finished, int games, const GameRecord& game,
                         const MatchTotals& totals, const SprtConfig* sprt);

std::string summary(const MatchTotals& totals, const SprtConfig& sprt, bool stoppedBySprt);

}  // namespace match
