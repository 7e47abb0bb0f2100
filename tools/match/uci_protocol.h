// The UCI side of a Player.
#pragma once

#include <optional>
#include <string_view>

#include "tools/match/player.h"

namespace match {

bool uciStart(Player& player);
bool uciBeginGame(Player& player);
MoveReply uciRequestMove(Player& player, const MoveRequest& request);
bool uciRecover(Player& player);

// The score of an "info ... score cp|mate N" line, mover's view.
std::optional<int> uciInfoScore(std::string_view line);

}  // namespace match
