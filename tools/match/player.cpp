#include "tools/match/player.h"

#include "tools/match/uci_protocol.h"
#include "tools/match/xboard_protocol.h"

namespace match {

bool startPlayer(Player& player) {
    return player.spec.protocol == Protocol::Uci ? uciStart(player) : xboardStart(player);
}

bool beginGame(Player& player, const std::string& fen, const TimeControl& tc) {
    return player.spec.protocol == Protocol::Uci ? uciBeginGame(player)
                                                 : xboardBeginGame(player, fen, tc);
}

MoveReply requestMove(Player& player, const MoveRequest& request) {
    return player.spec.protocol == Protocol::Uci ? uciRequestMove(player, request)
                                                 : xboardRequestMove(player, request);
}

bool recoverPlayer(Player& player) {
    const bool stopped =
        player.spec.protocol == Protocol::Uci ? uciRecover(player) : xboardRecover(player);
    return stopped || startPlayer(player);
}

}  // namespace match
