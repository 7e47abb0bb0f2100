// The text the match prints: one line per finished game and the summary.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/match/game.h"
#include "tools/match/stats.h"

namespace match {

struct MatchTotals {
    Tally tally;                       // engine 1's point of view
    std::array<int, 2> timeLosses{};   // per engine
    std::array<std::string, 2> names;  // engine 1, engine 2
    PairTally pairs;                   // openings with both games finished
    // Engine 1's half points in the first finished game of each opening
    // (games 2k and 2k + 1 play opening k), -1 until one has finished.
    std::vector<std::int8_t> firstHalfPoints;
};

// Counts a finished game, `points` (1, 0.5 or 0) to engine 1, in the tally
// and, once the other game of its opening is done too, in the pairs; games
// may finish in any order.
void countGame(MatchTotals& totals, int game, double points);

// Engine 1's share of one game: 1, 0.5 or 0.
double engine1Points(const GameRecord& game, bool engine1White);

// `gameNumber` is the game's place in the schedule, `finished` how many
// games are done with this one.
std::string progressLine(int gameNumber, int finished, int games, const GameRecord& game,
                         const MatchTotals& totals, const SprtConfig* sprt);

// Where the SPRT stopped the match: games that were still being played then
// finish and count in the totals, so the verdict is the one reached at the
// stop, not a fresh reading of the final totals (which may fall back inside
// the bounds).
struct SprtStop {
    SprtVerdict verdict = SprtVerdict::Continue;  // Continue: the test did not stop the match
    std::int64_t games = 0;                       // games counted when it stopped
    double llr = 0.0;
};

std::string summary(const MatchTotals& totals, const SprtConfig& sprt, const SprtStop& stop = {});

}  // namespace match
