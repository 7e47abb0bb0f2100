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

bool readThinkingLine(Player& player, const MoveRequest& request, MoveReply& reply,
                      std::string& line) {
    const ReadStatus status = player.process.readLine(line, request.deadline);
    reply.receivedAt = Clock::now();
    if (status == ReadStatus::Timeout) reply.status = MoveReply::Status::Timeout;
    return status == ReadStatus::Line;
}

bool recoverPlayer(Player& player) {
    const bool stopped =
        player.spec.protocol == Protocol::Uci ? uciRecover(player) : xboardRecover(player);
    return stopped || startPlayer(player);
}

}  // namespace match
