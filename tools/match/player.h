// One side of a match: an engine process plus what its protocol needs to
// remember between moves. The functions hide whether it speaks UCI or xboard.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/match/config.h"
#include "tools/match/engine_process.h"

namespace match {

struct Player {
    EngineSpec spec;
    EngineProcess process;
    std::string name;
    // xboard only: features the engine asked for and moves it already knows.
    bool usermove = false;
    bool setboard = false;
    std::size_t movesKnown = 0;
};

struct MoveRequest {
    const std::string& fen;                 // position the game started from
    const std::vector<std::string>& moves;  // every move since, the opening's included
    const TimeControl& timeControl;
    std::chrono::milliseconds whiteLeft{0};
    std::chrono::milliseconds blackLeft{0};
    bool whiteToMove = true;
    Clock::time_point deadline;
};

struct MoveReply {
    enum class Status { Move, Timeout, Disconnected, Resigned };
    Status status = Status::Disconnected;
    std::string move;
    std::optional<int> scoreCp;  // mover's view; mate in n as +-(30000 - n)
    Clock::time_point sentAt;
    Clock::time_point receivedAt;
};

inline constexpr int MateScore = 30000;

// Starts the process and completes the handshake; false if the engine fails.
bool startPlayer(Player& player);
// Resets the engine for a new game; false if it does not answer.
bool beginGame(Player& player, const std::string& fen, const TimeControl& tc);
MoveReply requestMove(Player& player, const MoveRequest& request);
// The engine's next line while it thinks, with the time it came; false when
// the reply is final instead (timed out, or the engine went away).
bool readThinkingLine(Player& player, const MoveRequest& request, MoveReply& reply,
                      std::string& line);
// After a timeout: makes the engine stop and drops its late answer, or
// restarts it when it stays silent. False if it cannot be brought back.
bool recoverPlayer(Player& player);

}  // namespace match
