/*
 * Speaks UCI to one engine process: the start handshake, the new game, one search per move and the
 * recovery from a search that has to be broken off. uciStart has to succeed before the other
 * calls. Start, new game and recovery end with an isready/readyok exchange, so output still in the
 * pipe is read off before the next command. Each request sends the whole position again, so
 * nothing about the game is remembered between moves.
 */
#include "tools/match/uci_protocol.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>

#include "chess/board.h"

namespace match {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto HandshakeTimeout = seconds(30);
constexpr auto StopTimeout = seconds(2);

// Reads until a line starting with `token`; false on timeout or a closed pipe.
bool waitFor(Player& player, std::string_view token, Clock::time_point deadline,
             std::string* idName = nullptr) {
    // The deadline is a fixed point in time, so an engine that keeps printing other lines cannot
    // stretch the wait.
    std::string line;
    while (player.process.readLine(line, deadline) == ReadStatus::Line) {
        if (idName && line.starts_with("id name ")) *idName = line.substr(8);
        // The token must be the whole line or be followed by a space: "bestmove e2e4" matches
        // "bestmove", "readyokay" does not match "readyok".
        if (line == token || line.starts_with(std::string(token) + " ")) return true;
    }
    return false;
}

// An engine answers isready only after handling what came before it, and waitFor discards the
// lines printed until then.
bool sync(Player& player, Clock::duration timeout) {
    return player.process.send("isready") && waitFor(player, "readyok", Clock::now() + timeout);
}

std::string positionCommand(const MoveRequest& r) {
    std::string cmd = r.fen == chess::StartFen ? "position startpos" : "position fen " + r.fen;
    if (!r.moves.empty()) {
        cmd += " moves";
        for (const std::string& m : r.moves) cmd += " " + m;
    }
    return cmd;
}

std::string goCommand(const MoveRequest& r) {
    const TimeControl& tc = r.timeControl;
    switch (tc.kind) {
        case TimeControl::Kind::Nodes:
            return "go nodes " + std::to_string(tc.nodes);
        case TimeControl::Kind::MoveTime:
            return "go movetime " + std::to_string(tc.moveTime.count());
        case TimeControl::Kind::Clock:
            break;
    }
    // An engine is never told it has no time left: that would read as "no clock".
    const auto atLeastOne = [](milliseconds ms) {
        return std::to_string(std::max<long>(1, ms.count()));
    };
    return "go wtime " + atLeastOne(r.whiteLeft) + " btime " + atLeastOne(r.blackLeft) + " winc " +
           std::to_string(tc.increment.count()) + " binc " + std::to_string(tc.increment.count());
}

}  // namespace

std::optional<int> uciInfoScore(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word;
    in >> word;
    if (word != "info") return std::nullopt;
    while (in >> word) {
        if (word != "score") continue;
        std::string kind;
        int value = 0;
        if (!(in >> kind >> value)) return std::nullopt;
        if (kind == "cp") return value;
        // Nearer mates score further from zero: mate 3 gives MateScore - 3, mate -2 gives
        // -MateScore + 2. Mate 0, the mover already mated, falls to the second branch and gives
        // -MateScore.
        if (kind == "mate") return value > 0 ? MateScore - value : -MateScore - value;
        return std::nullopt;
    }
    return std::nullopt;
}

bool uciStart(Player& player) {
    if (!player.process.start(player.spec.command) || !player.process.send("uci")) return false;
    std::string idName;
    if (!waitFor(player, "uciok", Clock::now() + HandshakeTimeout, &idName)) return false;
    // A name already set wins, then the configured one, then the engine's own "id name", and last
    // the command.
    if (player.name.empty()) player.name = player.spec.name.empty() ? idName : player.spec.name;
    if (player.name.empty()) player.name = player.spec.command;
    for (const auto& [name, value] : player.spec.options) {
        if (!player.process.send("setoption name " + name + " value " + value)) return false;
    }
    return sync(player, HandshakeTimeout);
}

bool uciBeginGame(Player& player) {
    return player.process.send("ucinewgame") && sync(player, HandshakeTimeout);
}

MoveReply uciRequestMove(Player& player, const MoveRequest& request) {
    MoveReply reply;
    if (!player.process.send(positionCommand(request))) return reply;
    // Taken after the position is sent but before "go", so the engine's thinking lies wholly after
    // it.
    reply.sentAt = Clock::now();
    if (!player.process.send(goCommand(request))) return reply;
    std::string line;
    while (readThinkingLine(player, request, reply, line)) {
        if (line.starts_with("info ")) {
            // The last score before bestmove stands; info lines without one leave it alone.
            if (const auto score = uciInfoScore(line)) reply.scoreCp = score;
        } else if (line.starts_with("bestmove")) {
            std::istringstream in(line);
            std::string word;
            in >> word >> reply.move;
            reply.status = MoveReply::Status::Move;
            return reply;
        }
    }
    return reply;
}

// The interrupted search still owes a bestmove. It is consumed here, because otherwise the next
// uciRequestMove would read it as the answer to a new position.
bool uciRecover(Player& player) {
    return player.process.send("stop") && waitFor(player, "bestmove", Clock::now() + StopTimeout) &&
           sync(player, StopTimeout);
}

}  // namespace match
