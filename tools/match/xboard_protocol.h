// The xboard (CECP) side of a Player: enough of the protocol to play timed or
// fixed-time games with engines such as Fairy-Max and Phalanx.
#pragma once

#include <optional>
#include <string_view>

#include "tools/match/player.h"

namespace match {

bool xboardStart(Player& player);
bool xboardBeginGame(Player& player, const std::string& fen, const TimeControl& tc);
MoveReply xboardRequestMove(Player& player, const MoveRequest& request);
bool xboardRecover(Player& player);

// The score of a thinking line "depth score time nodes pv...", mover's view.
std::optional<int> xboardThinkingScore(std::string_view line);

}  // namespace match
