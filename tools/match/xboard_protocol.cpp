/*
 * Speaks the xboard protocol to one engine process. Unlike a stateless exchange, the engine keeps
 * its own board here, and movesKnown counts how many moves of the game it already has. xboardStart
 * negotiates the features that decide how moves and positions are sent, xboardBeginGame resets the
 * board and the count, and each xboardRequestMove sends only the missing moves before "go".
 * xboardRecover drains the move of a search that was cut short, so that a new game can follow.
 */
#include "tools/match/xboard_protocol.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>
#include <string>

#include "chess/board.h"

namespace match {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// An engine that never says done=1 costs this whole wait at start.
constexpr auto FeatureTimeout = seconds(5);
constexpr auto StopTimeout = seconds(2);

// Answers one "feature a=1 b="x y"" line and notes what matters to us;
// true once the engine says done=1.
bool answerFeatures(Player& player, const std::string& line) {
    // Walks the line pair by pair, with i always just past the last value. For feature myname="A
    // B" done=1 it reads A B up to the closing quote, then done, whose value ends at the line's
    // end. An unclosed quote takes the rest of the line.
    bool done = false;
    std::size_t i = std::string_view("feature").size();
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        const std::string key = line.substr(i, eq - i);
        std::string value;
        i = eq + 1;
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            value =
                line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            const std::size_t space = line.find(' ', i);
            value = line.substr(i, space == std::string::npos ? std::string::npos : space - i);
            i = space == std::string::npos ? line.size() : space;
        }
        // Moves are exchanged in coordinate notation, never SAN.
        const bool accept = key != "san";
        if (key == "usermove") player.usermove = value == "1";
        if (key == "setboard") player.setboard = value == "1";
        if (key == "myname" && player.name.empty() && player.spec.name.empty()) {
            player.name = value;
        }
        if (key == "done" && value == "1") done = true;
        player.process.send((accept ? "accepted " : "rejected ") + key);
    }
    return done;
}

// xboard time and level arguments: whole centiseconds and "minutes:seconds".
std::string centiseconds(milliseconds ms) {
    // 1234 ms becomes 123; 5 ms would round down to 0 and is sent as 1.
    return std::to_string(std::max<long>(1, ms.count() / 10));
}

// The leading 0 means the base time covers the whole game. A base of 65 s with a 500 ms increment
// gives "level 0 1:05 0.5"; the seconds need two digits, and a fraction of a second in the base is
// dropped.
std::string levelCommand(const TimeControl& tc) {
    const long total = tc.base.count() / 1000;
    const double inc = static_cast<double>(tc.increment.count()) / 1000.0;
    std::ostringstream out;
    out << "level 0 " << total / 60 << ":" << (total % 60 < 10 ? "0" : "") << total % 60 << " "
        << inc;
    return out.str();
}

bool sendMove(Player& player, const std::string& move) {
    return player.process.send(player.usermove ? "usermove " + move : move);
}

}  // namespace

std::optional<int> xboardThinkingScore(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string depth;
    int score = 0;
    // Thinking lines open with the depth, so a first word that does not start with a digit marks
    // some other output.
    if (!(in >> depth) || depth.empty() || !std::isdigit(static_cast<unsigned char>(depth[0]))) {
        return std::nullopt;
    }
    if (!(in >> score)) return std::nullopt;
    // Mate scores by the usual convention: 100000 + distance in moves.
    if (score > 99000) return MateScore - (score - 100000);
    // The mirror case: -100003 gives -MateScore + 3, so a later loss scores better than an early
    // one.
    if (score < -99000) return -MateScore - (score + 100000);
    return score;
}

bool xboardStart(Player& player) {
    // These hold until the engine's features say otherwise, so a restarted player does not inherit
    // the answers of an earlier process.
    player.usermove = false;
    player.setboard = false;
    if (!player.process.start(player.spec.command)) return false;
    if (!player.process.send("xboard") || !player.process.send("protover 2")) return false;
    const auto deadline = Clock::now() + FeatureTimeout;
    std::string line;
    bool done = false;
    while (!done) {
        // One deadline covers all feature lines together, not each line.
        const ReadStatus status = player.process.readLine(line, deadline);
        // A version 1 engine sends no features at all; the wait simply ends.
        if (status == ReadStatus::Timeout) break;
        if (status == ReadStatus::Closed) return false;
        if (line.starts_with("feature ")) done = answerFeatures(player, line);
    }
    if (player.name.empty()) player.name = player.spec.name;
    if (player.name.empty()) player.name = player.spec.command;
    for (const auto& [name, value] : player.spec.options) {
        if (!player.process.send("option " + name + "=" + value)) return false;
    }
    return true;
}

bool xboardBeginGame(Player& player, const std::string& fen, const TimeControl& tc) {
    // Without setboard the engine cannot be given this position, so the game is refused before
    // anything is sent.
    if (fen != chess::StartFen && !player.setboard) return false;
    // "new" comes first because it resets the engine's board and modes. "easy" turns off
    // pondering, "post" turns on the thinking lines that scores are read from, and "force" keeps
    // the engine from moving by itself.
    bool ok = player.process.send("new") && player.process.send("easy") &&
              player.process.send("post") && player.process.send("force");
    if (fen != chess::StartFen) ok = ok && player.process.send("setboard " + fen);
    if (tc.kind == TimeControl::Kind::MoveTime) {
        // "st" takes whole seconds, so the time is rounded up: 1500 ms gives 2, and 0 still gives
        // 1.
        const long secs = std::max<long>(1, (tc.moveTime.count() + 999) / 1000);
        ok = ok && player.process.send("st " + std::to_string(secs));
    } else {
        ok = ok && player.process.send(levelCommand(tc));
    }
    player.movesKnown = 0;
    return ok;
}

MoveReply xboardRequestMove(Player& player, const MoveRequest& request) {
    MoveReply reply;
    // In force mode the engine records the moves that follow without answering them; "go" then
    // sets it to play the side to move.
    bool ok = player.process.send("force");
    // With 3 moves known and 4 in the request, only the last is sent. On the first request of a
    // game this loop sends all the opening moves.
    for (std::size_t i = player.movesKnown; ok && i < request.moves.size(); ++i) {
        ok = sendMove(player, request.moves[i]);
    }
    if (request.timeControl.kind == TimeControl::Kind::Clock) {
        // "time" is the clock of the engine asked to move and "otim" its opponent's, so the
        // colours are mapped by the side to move.
        const milliseconds own = request.whiteToMove ? request.whiteLeft : request.blackLeft;
        const milliseconds other = request.whiteToMove ? request.blackLeft : request.whiteLeft;
        ok = ok && player.process.send("time " + centiseconds(own)) &&
             player.process.send("otim " + centiseconds(other));
    }
    if (!ok) return reply;
    player.movesKnown = request.moves.size();
    reply.sentAt = Clock::now();
    if (!player.process.send("go")) return reply;
    std::string line;
    while (readThinkingLine(player, request, reply, line)) {
        if (line.starts_with("move ")) {
            reply.move = line.substr(5);
            reply.status = MoveReply::Status::Move;
            // The engine has played this move on its own board already. Counting it keeps the next
            // request from sending it back, which relies on the caller adding it to the move list.
            ++player.movesKnown;
            return reply;
        }
        if (line == "resign" || line.starts_with("resign ")) {
            reply.status = MoveReply::Status::Resigned;
            return reply;
        }
        if (const auto score = xboardThinkingScore(line)) reply.scoreCp = score;
    }
    return reply;
}

bool xboardRecover(Player& player) {
    // "?" asks for the move at once; the game is lost already, so whatever
    // the engine plays is only drained before the next "new".
    if (!player.process.send("?")) return false;
    const auto deadline = Clock::now() + StopTimeout;
    std::string line;
    // Thinking lines still arriving are skipped; a closed pipe or the deadline ends the wait with
    // false.
    while (player.process.readLine(line, deadline) == ReadStatus::Line) {
        if (line.starts_with("move ")) return true;
    }
    return false;
}

}  // namespace match
