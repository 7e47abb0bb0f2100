// Plays one game between two players under the match's clock and rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/match/config.h"
#include "tools/match/player.h"
#include "tools/match/referee.h"

namespace match {

struct GameRecord {
    std::string whiteName;
    std::string blackName;
    std::string fen;
    std::vector<std::string> sanMoves;  // opening moves included
    Verdict verdict;
    std::optional<int> lostOnTime;  // colour that ran out of time, if any
};

// Both players must be started. A player that crashes or stalls is restarted
// so that it can play the next game.
GameRecord playGame(Player& white, Player& black, const Opening& opening,
                    const MatchConfig& config);

}  // namespace match
